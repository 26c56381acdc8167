// SPDX-License-Identifier: MIT
// The segmentation steps of the engine (width_precision, word_length, next_word) in a form
// the compiler can inline, the grammar itself from libzu_grammar.hpp. Their own file
// defines them from these, and the driver cuts its words with them, so that a word costs
// no calls of the library's own.
#ifndef ZU_WORDS_H
#define ZU_WORDS_H

#include <errno.h>
#include <stdlib.h>

#include "zu_printf.h"

namespace zu {

// The grammar of a word, shared with libzu.hpp's check.
using detail::field_length;
using detail::length_of_word;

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
