// SPDX-License-Identifier: MIT
// Helpers shared by the engine's tests.
#ifndef ZU_TESTS_PRINTF_SUPPORT_H
#define ZU_TESTS_PRINTF_SUPPORT_H

#include <string>

#include "heap_copy.h"
#include "libzu.h"
#include "stdout_capture.h"
#include "unchecked_formats.h"

namespace zu_test {

// What one zu_printf call wrote and returned.
struct Printed {
  std::string bytes;
  int result;
  int write_calls;
  int multi_byte_writes;
};

template <typename... Args>
Printed print(const char *format, Args... args) {
  int result = 0;
  const Written written = capture_stdout([&] { result = zu_printf(format, args...); });
  return {written.bytes, result, written.write_calls, written.multi_byte_writes};
}

}  // namespace zu_test

#endif
