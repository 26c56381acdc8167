// SPDX-License-Identifier: MIT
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
  char *decimal = zu_utoa(i);
  if (decimal == nullptr || c == 'u') return decimal;
  return zu_convertbase_free(decimal, kDigits,
                             c == 'X' ? kUpperHexDigits : kLowerHexDigits);
}

char *zu_convert(va_list *ap, const char *type, char **s) noexcept {
  // Star values come first, in head order: the width's before the precision's.
  while (zu_strchr(*s, '*') != nullptr) {
    if (zu_expand_star(va_arg(*ap, int), s) == 0) return nullptr;
  }
  const bool wide = zu_strchr(type, 'l') != nullptr;
  if (const char *letter = zu_strchrset(type, "dic")) {
    return conv_i(*letter, wide ? va_arg(*ap, long) : va_arg(*ap, int));
  }
  const char *letter = zu_strchrset(type, "uxXps");
  if (letter != nullptr && zu_strchrset(type, "lps") != nullptr) {
    return conv_u(*letter, fetch_wide(ap, *letter));
  }
  if ((letter = zu_strchrset(type, "uxX")) != nullptr) {
    return conv_u(*letter, va_arg(*ap, unsigned int));
  }
  if (zu_strchr(type, '%') != nullptr) return zu_strdup("%");
  return nullptr;
}

}  // namespace zu
