// SPDX-License-Identifier: MIT
// For the printf fuzz target: zu_snprintf, zu_asprintf and zu_writef make of a call
// exactly what zu_printf made of it. Given the bytes a zu_printf call wrote and its result,
// the same call must
// - return the same result from zu_snprintf, with no buffer, with a buffer that holds
//   the whole text and with one that holds half of it, storing as much of the bytes as
//   fits and a NUL;
// - return the same result from zu_asprintf, with a string of exactly those bytes, or a
//   null pointer on -1;
// - return the same result from zu_writef to a file of its own, and write those bytes.
// Each buffer is a heap block of exactly its size, so that the sanitizer sees any byte
// stored beyond it. The calls allocate: make them where no allocation is set to fail.
#ifndef ZU_FUZZ_FAMILY_AGREEMENT_H
#define ZU_FUZZ_FAMILY_AGREEMENT_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "libzu.h"

namespace zu_fuzz {

inline void require_of_family(bool holds, const char *what, const char *format) {
  require(holds, what, {{"format", format}});
}

// The format comes from the input: that is the point.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-security"
#pragma clang diagnostic ignored "-Wformat-nonliteral"

// zu_snprintf into a block of n bytes must return result and store the first bytes of
// printed that fit before a NUL.
template <typename... Args>
void require_stored(size_t n, const std::string &printed, int result, const char *format,
                    Args... args) {
  std::vector<char> buffer(n);
  require_of_family(zu_snprintf(buffer.data(), n, format, args...) == result,
                    "zu_snprintf returns another result than zu_printf", format);
  const size_t stored = printed.size() < n - 1 ? printed.size() : n - 1;
  require_of_family(memcmp(buffer.data(), printed.data(), stored) == 0 && buffer[stored] == '\0',
                    "zu_snprintf stores other bytes than zu_printf writes", format);
}

// What zu_writef wrote to a file of its own must be printed, and its result result.
template <typename... Args>
void require_written_whole(const std::string &printed, int result, const char *format,
                           Args... args) {
  const int fd = memfd_create("zu_writef", 0);
  require_of_family(fd >= 0, "no file for zu_writef", format);
  require_of_family(zu_writef(fd, format, args...) == result,
                    "zu_writef returns another result than zu_printf", format);
  std::string written(printed.size() + 1, '\0');
  const ssize_t n = pread(fd, written.data(), written.size(), 0);
  close(fd);
  require_of_family(n == static_cast<ssize_t>(printed.size()) &&
                        memcmp(written.data(), printed.data(), printed.size()) == 0,
                    "zu_writef writes other bytes than zu_printf", format);
}

template <typename... Args>
void require_family_agrees(const std::string &printed, int result, const char *format,
                           Args... args) {
  require_of_family(zu_snprintf(nullptr, 0, format, args...) == result,
                    "zu_snprintf with no buffer returns another result than zu_printf", format);
  require_stored(printed.size() + 1, printed, result, format, args...);
  require_stored(printed.size() / 2 + 1, printed, result, format, args...);
  require_written_whole(printed, result, format, args...);
  char *text = nullptr;
  require_of_family(zu_asprintf(&text, format, args...) == result,
                    "zu_asprintf returns another result than zu_printf", format);
  if (result < 0) {
    require_of_family(text == nullptr, "zu_asprintf leaves a string on -1", format);
    return;
  }
  require_of_family(text != nullptr && memcmp(text, printed.data(), printed.size()) == 0 &&
                        text[printed.size()] == '\0',
                    "zu_asprintf makes another string than zu_printf writes", format);
  free(text);
}

#pragma clang diagnostic pop

}  // namespace zu_fuzz

#endif
