// SPDX-License-Identifier: MIT
#include "libzu.h"

char *zu_strchr(const char *s, int c) noexcept {
  // One pass, the terminator included: zu_strchr(s, 0) finds it. The engine's class tests
  // call this for every byte of a format, so the string is not measured first.
  for (size_t i = 0;; i++) {
    if (static_cast<signed char>(s[i]) == c) return const_cast<char *>(s + i);
    if (s[i] == '\0') return nullptr;
  }
}
