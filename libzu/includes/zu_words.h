// SPDX-License-Identifier: MIT
// The word grammar of the engine (width_precision, word_length) in a form the compiler can
// inline. Their own file defines them from these, and the driver measures its words with
// them, so that a word costs no calls of the library's own.
#ifndef ZU_WORDS_H
#define ZU_WORDS_H

#include <limits.h>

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

}  // namespace zu

#endif
