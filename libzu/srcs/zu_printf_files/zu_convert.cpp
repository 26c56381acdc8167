// SPDX-License-Identifier: MIT
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

#include "zu_printf.h"

namespace zu {

namespace {

constexpr char kLowerHexDigits[] = "0123456789abcdef";
constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// p and s take a pointer: it is fetched as one, so the fetch matches what the caller
// passed, and its bits are passed on.
unsigned long fetch_wide(va_list *ap, char letter) noexcept {
  if (letter == 'p' || letter == 's') return reinterpret_cast<uintptr_t>(va_arg(*ap, void *));
  return va_arg(*ap, unsigned long);
}

// The number of decimal digits of value.
size_t decimal_length(unsigned long value) noexcept {
  size_t length = 1;
  for (unsigned long rest = value / 10; rest != 0; rest /= 10) length++;
  return length;
}

// The hexadecimal digits of value in a new block, as zu_convertbase_free makes them from
// the decimal text in base 16: the same block, with the divisions by a constant.
char *hexadecimal(unsigned long value, const char *digits) noexcept {
  size_t length = 1;
  for (unsigned long rest = value / 16; rest != 0; rest /= 16) length++;
  auto *text = static_cast<char *>(malloc(length + 1));
  if (text == nullptr) return nullptr;
  text[length] = '\0';
  for (size_t i = length; i > 0; i--, value /= 16) text[i - 1] = digits[value % 16];
  return text;
}

// A set of conversion letters, and its table, which answers for each byte of the type
// whether the search of the set would find it.
struct LetterSet {
  const char *letters;
  CharClass members;
};

constexpr char kSignedLetters[] = "dic";
constexpr char kUnsignedLetters[] = "uxXps";
constexpr char kPointerLetters[] = "ps";
constexpr LetterSet kSigned{kSignedLetters, char_class(kSignedLetters)};
constexpr LetterSet kUnsigned{kUnsignedLetters, char_class(kUnsignedLetters)};
constexpr LetterSet kPointer{kPointerLetters, char_class(kPointerLetters)};

// What find_any(type, set) finds, the first byte of set that type holds, in one pass over
// type: the type is a letter or three, the sets are longer, and only a member is searched
// for in the set.
const char *first_of_set(const char *type, const LetterSet &set) noexcept {
  const char *first = nullptr;
  for (; *type != '\0'; type++) {
    if (!in_class(*type, set.members)) continue;
    const char *at = find_char(set.letters, *type);
    if (first == nullptr || at < first) first = at;
  }
  return first;
}

// conv_i and conv_u, in a form the compiler inlines into zu_convert.
inline char *signed_print(char c, long i) noexcept {
  if (c != 'c') return zu_itoa(i);
  char *print = zu_strdup("0");
  if (print != nullptr) print[0] = static_cast<char>(static_cast<unsigned char>(i));
  return print;
}

inline char *unsigned_print(char c, unsigned long i) noexcept {
  if (c == 's') {
    return zu_strdup(i == 0 ? "(null)" : reinterpret_cast<const char *>(i));
  }
  if (c == 'u') return zu_utoa(i);
  // The hexadecimal text is made as zu_convertbase_free makes it from zu_utoa's decimal
  // text: that block freed, then the digits in a new one. Both bases are the engine's own
  // and the value is i itself, so the decimal digits are never read: only their block,
  // of the same size, is made and freed, so that the same allocations can fail.
  void *decimal = malloc(decimal_length(i) + 1);
  if (decimal == nullptr) return nullptr;
  free(decimal);
  return hexadecimal(i, c == 'X' ? kUpperHexDigits : kLowerHexDigits);
}

}  // namespace

char *conv_i(char c, long i) noexcept {
  return signed_print(c, i);
}

char *conv_u(char c, unsigned long i) noexcept {
  return unsigned_print(c, i);
}

char *zu_convert(va_list *ap, const char *type, char **s) noexcept {
  // Star values come first, in head order: the width's before the precision's.
  while (find_char(*s, '*') != nullptr) {
    if (zu_expand_star(va_arg(*ap, int), s) == 0) return nullptr;
  }
  const bool wide = find_char(type, 'l') != nullptr;
  if (const char *letter = first_of_set(type, kSigned)) {
    return signed_print(*letter, wide ? va_arg(*ap, long) : va_arg(*ap, int));
  }
  if (const char *letter = first_of_set(type, kUnsigned)) {
    // Without 'l', 'p' or 's' the letter is one of "uxX": the first of them in the type.
    if (wide || first_of_set(type, kPointer) != nullptr) {
      return unsigned_print(*letter, fetch_wide(ap, *letter));
    }
    return unsigned_print(*letter, va_arg(*ap, unsigned int));
  }
  if (find_char(type, '%') != nullptr) return zu_strdup("%");
  // No conversion letter, or one the language refuses (e, f, g, n).
  errno = EINVAL;
  return nullptr;
}

}  // namespace zu
