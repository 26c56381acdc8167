// SPDX-License-Identifier: MIT
#include <errno.h>
#include <stdint.h>

#include "zu_printf.h"

namespace zu::detail {

namespace {

constexpr char kDecimalDigits[] = "0123456789";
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
  char *u = zu_utoa(i);
  if (u == nullptr || c == 'u') return u;
  // The decimal text is valid in its base, so zu_convertbase_free takes it over: it frees
  // it also when the new text cannot be allocated.
  return zu_convertbase_free(u, kDecimalDigits, c == 'X' ? kUpperHexDigits : kLowerHexDigits);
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
  if (const char *letter = zu_strchrset(type, "uxXps")) {
    if (zu_strchrset(type, "lps") != nullptr) return conv_u(*letter, fetch_wide(ap, *letter));
    if (zu_strchrset(type, "uxX") != nullptr) {
      return conv_u(*letter, va_arg(*ap, unsigned int));
    }
  }
  if (zu_strchr(type, '%') != nullptr) return zu_strdup("%");
  // No conversion letter, or one the language refuses (e, f, g, n).
  errno = EINVAL;
  return nullptr;
}

}  // namespace zu::detail
