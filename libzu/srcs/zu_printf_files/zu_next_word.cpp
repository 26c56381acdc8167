// SPDX-License-Identifier: MIT
#include "zu_words.h"

namespace zu {

int width_precision(const char *s) noexcept {
  return field_length(s);
}

int word_length(const char *s) noexcept {
  return length_of_word(s);
}

char *next_word(const char **string) noexcept {
  return cut_word(string);
}

}  // namespace zu
