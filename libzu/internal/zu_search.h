// SPDX-License-Identifier: MIT
// The byte search of zu_strchr in a form the compiler can inline. Each routine of the
// library is its own translation unit, so a call to zu_strchr is never inlined: the engine
// makes many head searches for one call. (The class tests answer from tables made at
// compile time: libzu_grammar.hpp.)
#ifndef ZU_SEARCH_H
#define ZU_SEARCH_H

#include <stddef.h>

namespace zu::detail {

// The position of the first byte of s equal to c as a signed char, the terminator
// included (c = 0 finds it); -1 when none is.
constexpr long position_of(const char *s, int c) noexcept {
  for (long i = 0;; i++) {
    if (static_cast<signed char>(s[i]) == c) return i;
    if (s[i] == '\0') return -1;
  }
}

// That byte itself; null when none is. This is zu_strchr.
constexpr char *find_char(const char *s, int c) noexcept {
  const long i = position_of(s, c);
  return i < 0 ? nullptr : const_cast<char *>(s + i);
}

// The first byte of set found in s (its terminator never matches); null when none is.
// This is zu_strchrset.
constexpr char *find_any(const char *s, const char *set) noexcept {
  for (size_t i = 0; set[i] != '\0'; i++) {
    if (find_char(s, static_cast<signed char>(set[i])) != nullptr) {
      return const_cast<char *>(set + i);
    }
  }
  return nullptr;
}

}  // namespace zu::detail

#endif
