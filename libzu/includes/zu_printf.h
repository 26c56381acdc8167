// SPDX-License-Identifier: MIT
// The steps of the formatted-output engine. They live in the library's namespace, so
// that no user function of the same name can collide with them; the tests call each one.
//
// A conversion word is cut off the format (next_word), split into its head and its type
// (specifier), converted into a raw print (zu_convert), shaped by the flag pipeline
// (zu_flag_transform) and handed to the call's destination (put_word): a file descriptor,
// a bounded buffer, a growing block or a caller's function. Every stage that takes a print
// owns it: it returns the same block or a new one, and frees the print when it returns null.
#ifndef ZU_PRINTF_H
#define ZU_PRINTF_H

#include <stdarg.h>

#include "libzu.h"
#include "libzu_grammar.hpp"
#include "zu_length.h"
#include "zu_search.h"

namespace zu {

// The classes and the word grammar of the format language, shared with libzu.hpp's check.
using detail::char_class;
using detail::CharClass;
using detail::in_class;
using detail::kConversionLetters;
using detail::kDigitChars;
using detail::kFlagChars;
using detail::kHeadChars;
using detail::kLengthLetters;

// Segmentation.

// The next word of the format as a new block, the cursor *string moved past it; null,
// the cursor unmoved, when the format is used up or the word cannot be allocated.
[[nodiscard]] char *next_word(const char **string) noexcept;
// The length of the word at s; 0 at the end of the format, -1 when it exceeds an int.
int word_length(const char *s) noexcept;
// The length of a width or precision field at s: an optional '*', then digits.
int width_precision(const char *s) noexcept;

// Driver.

// Where the words of one call go: a file descriptor, a bounded buffer, a growing block or
// a caller's function. put takes the size bytes of a word's final text, NUL bytes
// included, and returns false when it cannot (out of memory, a write failed, or the
// caller's function stopped the call), errno telling why. The other fields belong to the
// destination behind put; each routine of the family fills in those its put reads.
struct Output {
  bool (*put)(Output *out, const char *text, int size) noexcept = nullptr;
  int fd = -1;
  char *buffer = nullptr;
  size_t capacity = 0;  // bytes that buffer can hold, its terminator's included
  size_t stored = 0;    // bytes stored in buffer so far
  zu_put_function callback = nullptr;
  void *context = nullptr;  // handed to callback with every piece
};

// The words of format, with their conversions from a copy of ap, handed to out: the
// length of the whole output, or -1 with errno set: EINVAL for a refused word, EOVERFLOW
// for a field or a length beyond an int, ENOMEM, or the error of a failed write.
int print_to(Output *out, const char *format, va_list ap) noexcept;
// The words of the format at cursor, with their conversions from ap, handed to out: the
// length of the whole output, or -1.
int print_words(const char *cursor, va_list *ap, Output *out) noexcept;
// Hands the first size bytes of s to out and frees type and s: the number of bytes
// handed, or -1 when out could not take them.
int put_word(Output *out, char *s, char *type, int size) noexcept;
// To out->fd, one write(2) of one byte for every byte; false at the first byte that
// cannot be written (see write_byte), the bytes before it written.
bool put_to_fd(Output *out, const char *text, int size) noexcept;
// Into out->buffer, as far as it fits before the terminator's byte; the rest only counts.
bool put_in_buffer(Output *out, const char *text, int size) noexcept;
// Onto the end of out->buffer, a heap block (or null) that grows geometrically and
// keeps room for a terminator; false, the block unchanged, when it cannot grow.
bool put_in_growing_block(Output *out, const char *text, int size) noexcept;
// To out->callback with out->context; false when it asks to stop.
bool put_to_callback(Output *out, const char *text, int size) noexcept;
// Null for a literal word ('%%' edited into "%"); otherwise cuts the word down to its
// head and returns its type as a new block (null too when that cannot be allocated).
[[nodiscard]] char *specifier(char *s) noexcept;
// The final text of a conversion word, its size in *size; frees the head s. Null when
// the conversion fails.
[[nodiscard]] char *convert_with_flags(char *s, va_list *ap, const char *type,
                                       int *size) noexcept;
// Writes the first size bytes of s, one write(2) each; frees type and s.
int zu_put_word(char *s, char *type, int size) noexcept;
// Replaces the first '*' of the head *string by the decimal text of nbr (a new head, the
// old one freed): 1, or 0 with the head unchanged when out of memory.
int zu_expand_star(int nbr, char **string) noexcept;

// Conversion.

// Expands the stars of the head *s, then fetches the value and returns its raw print;
// null when the type converts nothing or out of memory.
[[nodiscard]] char *zu_convert(va_list *ap, const char *type, char **s) noexcept;
[[nodiscard]] char *conv_i(char c, long i) noexcept;
[[nodiscard]] char *conv_u(char c, unsigned long i) noexcept;

// The flag pipeline.

// Runs every stage over print in order; the final text, its size in *size.
[[nodiscard]] char *zu_flag_transform(char *s, char *print, const char *type,
                                      int *size) noexcept;
// Cuts a string or zero-extends a number to the precision; voids the '0' flags of s.
[[nodiscard]] char *zu_precision(char *s, char *print, const char *type) noexcept;
[[nodiscard]] char *precision_int(char *print, int precision) noexcept;
// Pads to the width and sets *size.
[[nodiscard]] char *zu_width(char *s, char *print, int *size, const char *type) noexcept;
// print padded to width; s holds the '%' and the flag characters only.
[[nodiscard]] char *width_flags(char *print, const char *s, int width, int zero) noexcept;
[[nodiscard]] char *zu_plus(const char *s, char *print, const char *type) noexcept;
[[nodiscard]] char *zu_sharp(const char *s, char *print, const char *type) noexcept;
char *zu_sharp_again(const char *s, char *print, const char *type) noexcept;
[[nodiscard]] char *zu_space(const char *s, char *print, const char *type, int *size) noexcept;

}  // namespace zu

#endif
