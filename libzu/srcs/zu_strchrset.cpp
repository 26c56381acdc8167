// SPDX-License-Identifier: MIT
#include "libzu.h"

char *zu_strchrset(const char *s, const char *set) noexcept {
  // Only non-NUL characters of set are tried, so the terminator of s never matches.
  for (size_t i = 0; set[i] != '\0'; i++) {
    if (zu_strchr(s, static_cast<signed char>(set[i])) != nullptr) {
      return const_cast<char *>(set + i);
    }
  }
  return nullptr;
}
