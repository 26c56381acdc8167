// SPDX-License-Identifier: MIT
// The formatted-output engine, in two halves that make the same bytes.
//
// The stages are the language's definition. A word is cut off the format (next_word),
// split into its head and its type (specifier), converted into a raw print (zu_convert),
// shaped by the flag pipeline (zu_flag_transform) and handed to the call's destination
// (put_word). Every text they make is a heap block: a stage that takes a print owns it,
// and returns the same block or a new one, or frees it and returns null. print_by_stages
// runs them word by word; the tests and the fuzzer call each one.
//
// print_to (zu_sink.h, print_to.cpp) is the engine that the family runs: it reads each word
// once, works out its whole size, and stores its pieces (pad, sign, prefix, zeros, digits
// or the argument's own bytes, pad) into the sink of the call's destination, with no heap
// call. The differential test and the fuzzer hold it to print_by_stages on every
// destination. Nothing of the family calls the stages: a program links them only when it
// calls them itself, as the tests, the fuzzer and the benchmarks do.
//
// Everything here lives in zu::detail, so that no user function can collide with it.
#ifndef ZU_PRINTF_H
#define ZU_PRINTF_H

#include <errno.h>
#include <limits.h>
#include <stdarg.h>
#include <stddef.h>

#include "libzu.h"
#include "libzu_grammar.hpp"

namespace zu::detail {

// Cutting a word: zu_next_word.cpp.

// The next word of the format as a new block, the cursor *string moved past it; null,
// the cursor unmoved, when the format is used up or the word cannot be allocated.
[[nodiscard]] char *next_word(const char **string) noexcept;
// The length of the word at s; 0 at the end of the format, -1 when it exceeds an int.
int word_length(const char *s) noexcept;
// The length of a width or precision field at s: an optional '*', then digits.
int width_precision(const char *s) noexcept;

// Specifying a word, head and type: specifier.cpp.

// Null for a literal word ('%%' edited into "%"); otherwise cuts the word down to its
// head and returns its type as a new block (null too when that cannot be allocated).
[[nodiscard]] char *specifier(char *s) noexcept;

// Converting: zu_convert.cpp, and the star expansion in zu_expand_star.cpp.

// Expands the stars of the head *s, then fetches the value and returns its raw print;
// null when the type converts nothing or out of memory.
[[nodiscard]] char *zu_convert(va_list *ap, const char *type, char **s) noexcept;
[[nodiscard]] char *conv_i(char c, long i) noexcept;
[[nodiscard]] char *conv_u(char c, unsigned long i) noexcept;
// Replaces the first '*' of the head *string by the decimal text of nbr (a new head, the
// old one freed): 1, or 0 with the head unchanged when out of memory.
int zu_expand_star(int nbr, char **string) noexcept;

// The flag stages: precision and width in zu_flag_transform.cpp.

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

// The flag stages: '+', '#' and ' ' in zu_flag_prefixes.cpp.

// prefix and print joined in one new block, zu_concat_free(zu_strdup(prefix), print);
// print is freed. Null when out of memory.
[[nodiscard]] char *prefixed(const char *prefix, char *print) noexcept;
[[nodiscard]] char *zu_plus(const char *s, char *print, const char *type) noexcept;
[[nodiscard]] char *zu_sharp(const char *s, char *print, const char *type) noexcept;
char *zu_sharp_again(const char *s, char *print, const char *type) noexcept;
[[nodiscard]] char *zu_space(const char *s, char *print, const char *type, int *size) noexcept;

// The stages' destinations: put_to_fd.cpp, put_in_buffer.cpp, put_in_growing_block.cpp,
// put_to_callback.cpp.

// Where the bytes of one call by the stages go: a file descriptor, a bounded buffer, a
// growing block, or a caller's function. put takes the next
// size bytes (size > 0, NUL bytes included) and returns false when it cannot (out of
// memory, a write failed, or the caller's function stopped the call), errno telling why.
// The other fields belong to the destination behind put; each routine of the family fills
// in those its put reads.
struct Output {
  bool (*put)(Output *out, const char *text, int size) noexcept = nullptr;
  int fd = -1;
  char *buffer = nullptr;
  size_t capacity = 0;  // bytes that buffer can hold, a bounded buffer's terminator included
  size_t stored = 0;    // bytes stored in buffer so far
  zu_put_function callback = nullptr;
  void *context = nullptr;  // handed to callback with every piece
};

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

// The stages' driver: print_by_stages.cpp.

// The words of format, with their conversions from a copy of ap, handed to out by the
// stages as the language defines them: each word cut, specified, converted and handed on
// as heap blocks, freed before the next word is cut. The length of the whole output, or -1
// with errno set: EINVAL for a null format or a refused word, EOVERFLOW for a field or a
// length beyond an int, ENOMEM, or the error of a failed put. A call that succeeds leaves
// errno as it found it.
int print_by_stages(Output *out, const char *format, va_list ap) noexcept;

// The rest of the driver's steps: put_word.cpp, convert_with_flags.cpp, zu_put_word.cpp.

// Hands the first size bytes of s to out and frees type and s: the number of bytes
// handed, or -1 when out could not take them.
int put_word(Output *out, char *s, char *type, int size) noexcept;
// The final text of a conversion word, its size in *size; frees the head s. Null when
// the conversion fails.
[[nodiscard]] char *convert_with_flags(char *s, va_list *ap, const char *type,
                                       int *size) noexcept;
// Writes the first size bytes of s, one write(2) each; frees type and s.
int zu_put_word(char *s, char *type, int size) noexcept;

}  // namespace zu::detail

#endif
