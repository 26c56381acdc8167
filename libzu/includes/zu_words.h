// SPDX-License-Identifier: MIT
// The segmentation steps of the engine (width_precision, word_length, next_word) in a form
// the compiler can inline. Their own file defines them from these, and the driver cuts its
// words with them, so that a word costs no calls of the library's own.
#ifndef ZU_WORDS_H
#define ZU_WORDS_H

#include <errno.h>
#include <limits.h>
#include <stdlib.h>

#include "zu_printf.h"

namespace zu {

// width_precision.
inline int field_length(const char *s) noexcept {
  int j = s[0] == '*' ? 1 : 0;
  // Saturates: a word with such a field is longer than an int, and word_length says so.
  while (j < INT_MAX && in_class(s[j], kDigitChars)) j++;
  return j;
}

// word_length.
inline int length_of_word(const char *s) noexcept {
  if (s[0] == '\0') return 0;
  long i = 1;
  if (s[0] != '%') {
    while (s[i] != '\0' && s[i] != '%' && i <= INT_MAX) i++;
  } else {
    while (i <= INT_MAX && in_class(s[i], kFlagChars)) i++;
    i += field_length(s + i);
    if (s[i] == '.') i += 1 + field_length(s + i + 1);
    while (i <= INT_MAX && in_class(s[i], kLengthLetters)) i++;
    if (in_class(s[i], kConversionLetters)) i++;
  }
  return i > INT_MAX ? -1 : static_cast<int>(i);
}

// next_word.
inline char *cut_word(const char **string) noexcept {
  const char *cursor = *string;
  if (cursor[0] == '\0') return nullptr;
  const int n = length_of_word(cursor);
  if (n < 0) {
    errno = EOVERFLOW;
    return nullptr;
  }
  auto *word = static_cast<char *>(malloc(static_cast<size_t>(n) + 1));
  if (word == nullptr) return nullptr;
  zu_memmove(word, cursor, static_cast<size_t>(n));
  word[n] = '\0';
  *string = cursor + n;
  return word;
}

}  // namespace zu

#endif
