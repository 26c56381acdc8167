// SPDX-License-Identifier: MIT
#include <errno.h>
#include <limits.h>
#include <stdint.h>

#include "zu_length.h"
#include "zu_move.h"
#include "zu_printf.h"
#include "zu_search.h"
#include "zu_text_of.h"

namespace zu::detail {

namespace {

constexpr char kLowerHexDigits[] = "0123456789abcdef";
constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// p and s take a pointer: it is fetched as one, so the fetch matches what the caller
// passed, and its bits are passed on.
unsigned long fetch_wide(va_list *ap, char letter) noexcept {
  if (letter == 'p' || letter == 's') return reinterpret_cast<uintptr_t>(va_arg(*ap, void *));
  return va_arg(*ap, unsigned long);
}

// The hexadecimal digits of value in a new text, as zu_convertbase_free makes them from
// the decimal text in base 16: the same text, with the divisions by a constant.
char *hexadecimal(unsigned long value, const char *digits) noexcept {
  // Four bits a digit, up to the highest bit set; 0 has one digit. (The builtin, not
  // std::bit_width, which an unoptimised build emits as a function of the library's own.)
  constexpr size_t kBits = sizeof value * CHAR_BIT;
  const size_t length = (kBits - static_cast<size_t>(__builtin_clzl(value | 1)) + 3) / 4;
  char *text = new_block(length + 1);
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

}  // namespace

char *conv_i(char c, long i) noexcept {
  if (c != 'c') return zu_itoa(i);
  char *print = zu_strdup("0");
  if (print != nullptr) print[0] = static_cast<char>(static_cast<unsigned char>(i));
  return print;
}

char *conv_u(char c, unsigned long i) noexcept {
  if (c == 's') {
    return zu_strdup(i == 0 ? "(null)" : reinterpret_cast<const char *>(i));
  }
  if (c == 'u') return zu_utoa(i);
  // The hexadecimal text that zu_convertbase_free would make of zu_utoa's decimal text:
  // both bases are the engine's own and the value is i itself, so no decimal text is made.
  return hexadecimal(i, c == 'X' ? kUpperHexDigits : kLowerHexDigits);
}

char *zu_convert(va_list *ap, const char *type, char **s) noexcept {
  // Star values come first, in head order: the width's before the precision's.
  while (find_char(*s, '*') != nullptr) {
    if (zu_expand_star(va_arg(*ap, int), s) == 0) return nullptr;
  }
  const bool wide = find_char(type, 'l') != nullptr;
  if (const char *letter = first_of_set(type, kSigned)) {
    return conv_i(*letter, wide ? va_arg(*ap, long) : va_arg(*ap, int));
  }
  if (const char *letter = first_of_set(type, kUnsigned)) {
    // Without 'l', 'p' or 's' the letter is one of "uxX": the first of them in the type.
    if (wide || first_of_set(type, kPointer) != nullptr) {
      return conv_u(*letter, fetch_wide(ap, *letter));
    }
    return conv_u(*letter, va_arg(*ap, unsigned int));
  }
  if (find_char(type, '%') != nullptr) return zu_strdup("%");
  // No conversion letter, or one the language refuses (e, f, g, n).
  errno = EINVAL;
  return nullptr;
}


}  // namespace zu::detail
