// SPDX-License-Identifier: MIT
// The C library calls a word's pads and copies make. This binary is linked with
// -Wl,--wrap=memset,--wrap=memcpy: every call of either that the library's objects make is
// counted here. A pad or a text of up to 16 bytes is stored by the engine itself; a call
// would cost more than its bytes, and some compilers turn a short store loop back into one.
#include <gtest/gtest.h>
#include <stddef.h>
#include <string.h>

#include <string>

#include "libzu.h"

namespace {
int calls = 0;
}  // namespace

extern "C" {
void *__real_memset(void *to, int c, size_t n);
void *__real_memcpy(void *to, const void *from, size_t n);

void *__wrap_memset(void *to, int c, size_t n) {
  calls++;
  return __real_memset(to, c, n);
}
void *__wrap_memcpy(void *to, const void *from, size_t n) {
  calls++;
  return __real_memcpy(to, from, n);
}
}

namespace {

// The library calls of one zu_snprintf into a buffer of 128 bytes, and its text.
template <typename... Args>
int calls_of(std::string *text, const char *format, Args... args) {
  char buffer[128];
  calls = 0;
  const int length = zu_snprintf(buffer, sizeof buffer, format, args...);
  const int made = calls;
  EXPECT_GE(length, 0) << format;
  *text = buffer;
  return made;
}

TEST(LibraryCalls, TheSeamCountsACallOfEither) {
  // Through a pointer, which no compiler turns into stores of its own.
  void *(*volatile set)(void *, int, size_t) = memset;
  void *(*volatile copy)(void *, const void *, size_t) = memcpy;
  char bytes[64];
  calls = 0;
  set(bytes, 'a', sizeof bytes);
  copy(bytes + 32, bytes, 32);
  EXPECT_EQ(calls, 2);
}

TEST(LibraryCalls, ShortPadsAndZerosMakeNone) {
  std::string text;
  EXPECT_EQ(calls_of(&text, "%02x|%-5d|%05d|%3s", 7u, 42, -42, "ab"), 0);
  EXPECT_EQ(text, "07|42   |-0042| ab");
  EXPECT_EQ(calls_of(&text, "%016x|%-16d|%16s|%.9d", 255u, 1, "x", 12), 0);
  EXPECT_EQ(text, "00000000000000ff|1               |               x|000000012");
  EXPECT_EQ(calls_of(&text, "%-3c|%+04d|%#06x|% 3d|%5%", 'z', 5, 10u, 9), 0);
  EXPECT_EQ(text, "z  |+005|0x000a|  9|    %");
}

}  // namespace
