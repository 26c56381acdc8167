// SPDX-License-Identifier: MIT
// Helpers shared by the engine's tests.
#ifndef ZU_TESTS_PRINTF_SUPPORT_H
#define ZU_TESTS_PRINTF_SUPPORT_H

#include <stdarg.h>
#include <unistd.h>

#include <string>

#include "heap_copy.h"
#include "libzu.h"
#include "stdout_capture.h"
#include "zu_printf.h"
#include "unchecked_formats.h"

namespace zu_test {

// What one zu_printf call wrote and returned.
struct Printed {
  std::string bytes;
  int result;
  int write_calls;
  int multi_byte_writes;
};

// Where the driver keeps a word's texts: in the region on the call's stack, as every
// routine of the family does, or each on the heap, so that each allocation can fail.
enum class Texts { kRegion, kHeapOnly };
inline constexpr Texts kBothTexts[] = {Texts::kRegion, Texts::kHeapOnly};
inline const char *name_of(Texts texts) {
  return texts == Texts::kRegion ? "region" : "heap only";
}

// zu_vdprintf, or its driver with every text on the heap.
inline int vwrite_with(Texts texts, int fd, const char *format, va_list ap) {
  if (texts == Texts::kRegion) return zu_vdprintf(fd, format, ap);
  zu::detail::Output to_fd{.put = zu::detail::put_to_fd, .fd = fd};
  return zu::detail::print_by_stages(&to_fd, format, ap);
}

inline int write_with(Texts texts, int fd, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  const int result = vwrite_with(texts, fd, format, ap);
  va_end(ap);
  return result;
}

// zu_vprintf, or its driver with every text on the heap.
inline int vprint_with(Texts texts, const char *format, va_list ap) {
  if (texts == Texts::kRegion) return zu_vprintf(format, ap);
  return vwrite_with(texts, STDOUT_FILENO, format, ap);
}

inline int print_with(Texts texts, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  const int result = vprint_with(texts, format, ap);
  va_end(ap);
  return result;
}

// zu_vsnprintf, or its driver with every text on the heap.
inline int vstore_with(Texts texts, char *buf, size_t n, const char *format, va_list ap) {
  if (texts == Texts::kRegion) return zu_vsnprintf(buf, n, format, ap);
  zu::detail::Output to_buffer{.put = zu::detail::put_in_buffer, .buffer = buf, .capacity = n};
  const int result = zu::detail::print_by_stages(&to_buffer, format, ap);
  if (n > 0) buf[to_buffer.stored] = '\0';
  return result;
}

inline int store_with(Texts texts, char *buf, size_t n, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  const int result = vstore_with(texts, buf, n, format, ap);
  va_end(ap);
  return result;
}

// The format is passed at run time, so formats that the compiler's printf checks would
// flag (they belong to this format language) go through unchecked.
template <typename... Args>
Printed print_on(Texts texts, const char *format, Args... args) {
  int result = 0;
  const Written written = capture_stdout([&] { result = print_with(texts, format, args...); });
  return {written.bytes, result, written.write_calls, written.multi_byte_writes};
}

template <typename... Args>
Printed print(const char *format, Args... args) {
  int result = 0;
  const Written written = capture_stdout([&] { result = zu_printf(format, args...); });
  return {written.bytes, result, written.write_calls, written.multi_byte_writes};
}

}  // namespace zu_test

#endif
