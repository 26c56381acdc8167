// SPDX-License-Identifier: MIT
// The byte search of zu_strchr in a form the compiler can inline, and the engine's class
// tests, answered by a table that the same search fills in at compile time. Each routine
// of the library is its own translation unit, so a call to zu_strchr is never inlined:
// the engine makes hundreds of class tests and head searches for one call.
#ifndef ZU_SEARCH_H
#define ZU_SEARCH_H

#include <stddef.h>

namespace zu {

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

// The bytes of a class string, as a table of 256 answers: byte b is a member when the
// search of the string finds it, NUL excepted (the search finds the string's terminator).
struct CharClass {
  bool member[256];
};

consteval CharClass char_class(const char *chars) {
  CharClass table{};
  for (int b = 1; b < 256; b++) {
    table.member[b] = position_of(chars, static_cast<signed char>(b)) >= 0;
  }
  return table;
}

// The first byte of s that belongs to the class, before s's terminator; null when none
// does. What find_any(chars, s) finds, with one table look-up a byte for the search of
// chars.
constexpr char *first_in_class(const char *s, const CharClass &chars) noexcept {
  for (; *s != '\0'; s++) {
    if (chars.member[static_cast<unsigned char>(*s)]) return const_cast<char *>(s);
  }
  return nullptr;
}

}  // namespace zu

#endif
