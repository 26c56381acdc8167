// SPDX-License-Identifier: MIT
// The word grammar of the engine (width_precision, word_length) in a form the compiler can
// inline, the grammar itself from libzu_grammar.hpp. Their own file defines them from
// these, and the driver measures its words with them, so that a word costs no calls of
// the library's own.
#ifndef ZU_WORDS_H
#define ZU_WORDS_H

#include "zu_printf.h"

namespace zu {

// The grammar of a word, shared with libzu.hpp's check.
using detail::field_length;
using detail::length_of_word;

}  // namespace zu

#endif
