// SPDX-License-Identifier: MIT
#include <errno.h>
#include <limits.h>
#include <stdint.h>

#include "zu_printf.h"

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
template <typename Texts>
char *hexadecimal(Texts &texts, unsigned long value, const char *digits) noexcept {
  // Four bits a digit, up to the highest bit set; 0 has one digit. (The builtin, not
  // std::bit_width, which an unoptimised build emits as a function of the library's own.)
  constexpr size_t kBits = sizeof value * CHAR_BIT;
  const size_t length = (kBits - static_cast<size_t>(__builtin_clzl(value | 1)) + 3) / 4;
  char *text = texts.take(length + 1);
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

template <typename Texts>
char *conv_i(Texts &texts, char c, long i) noexcept {
  if (c != 'c') return itoa_in(texts, i);
  char *print = strdup_in(texts, "0");
  if (print != nullptr) print[0] = static_cast<char>(static_cast<unsigned char>(i));
  return print;
}

template <typename Texts>
char *conv_u(Texts &texts, char c, unsigned long i) noexcept {
  if (c == 's') {
    return strdup_in(texts, i == 0 ? "(null)" : reinterpret_cast<const char *>(i));
  }
  if (c == 'u') return utoa_in(texts, i);
  // The hexadecimal text that zu_convertbase_free would make of zu_utoa's decimal text:
  // both bases are the engine's own and the value is i itself, so no decimal text is made.
  return hexadecimal(texts, i, c == 'X' ? kUpperHexDigits : kLowerHexDigits);
}

template <typename Texts>
char *zu_convert(Texts &texts, va_list *ap, const char *type, char **s) noexcept {
  // Star values come first, in head order: the width's before the precision's.
  while (find_char(*s, '*') != nullptr) {
    if (zu_expand_star(texts, va_arg(*ap, int), s) == 0) return nullptr;
  }
  const bool wide = find_char(type, 'l') != nullptr;
  if (const char *letter = first_of_set(type, kSigned)) {
    return conv_i(texts, *letter, wide ? va_arg(*ap, long) : va_arg(*ap, int));
  }
  if (const char *letter = first_of_set(type, kUnsigned)) {
    // Without 'l', 'p' or 's' the letter is one of "uxX": the first of them in the type.
    if (wide || first_of_set(type, kPointer) != nullptr) {
      return conv_u(texts, *letter, fetch_wide(ap, *letter));
    }
    return conv_u(texts, *letter, va_arg(*ap, unsigned int));
  }
  if (find_char(type, '%') != nullptr) return strdup_in(texts, "%");
  // No conversion letter, or one the language refuses (e, f, g, n).
  errno = EINVAL;
  return nullptr;
}

template char *conv_i(HeapTexts &, char, long) noexcept;
template char *conv_i(RegionTexts &, char, long) noexcept;
template char *conv_u(HeapTexts &, char, unsigned long) noexcept;
template char *conv_u(RegionTexts &, char, unsigned long) noexcept;
template char *zu_convert(HeapTexts &, va_list *, const char *, char **) noexcept;
template char *zu_convert(RegionTexts &, va_list *, const char *, char **) noexcept;

char *conv_i(char c, long i) noexcept {
  HeapTexts heap;
  return conv_i(heap, c, i);
}

char *conv_u(char c, unsigned long i) noexcept {
  HeapTexts heap;
  return conv_u(heap, c, i);
}

char *zu_convert(va_list *ap, const char *type, char **s) noexcept {
  HeapTexts heap;
  return zu_convert(heap, ap, type, s);
}

}  // namespace zu::detail
