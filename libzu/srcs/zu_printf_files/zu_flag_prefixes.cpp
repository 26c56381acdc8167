// SPDX-License-Identifier: MIT
#include <errno.h>
#include <limits.h>
#include <stdlib.h>

#include "zu_printf.h"

namespace zu::detail {

char *prefixed(const char *prefix, char *print) noexcept {
  return zu_concat_free(zu_strdup(prefix), print);
}

char *zu_plus(const char *s, char *print, const char *type) noexcept {
  if (zu_strchrset(type, "di") == nullptr) return print;
  if (zu_strchr(s, '+') == nullptr || zu_strchr(print, '-') != nullptr) return print;
  return prefixed("+", print);
}

char *zu_sharp(const char *s, char *print, const char *type) noexcept {
  if (zu_strchr(s, '#') == nullptr) return print;
  if (zu_strchr(type, 'x') != nullptr) return prefixed("0x", print);
  if (zu_strchr(type, 'X') != nullptr) return prefixed("0X", print);
  return print;
}

char *zu_sharp_again(const char *s, char *print, const char *type) noexcept {
  // Only zero padding in front of the prefix makes a text begin with two '0' bytes.
  if (zu_strchr(s, '#') == nullptr || print[0] != '0' || print[1] != '0' ||
      zu_strchrset(type, "xX") == nullptr) {
    return print;
  }
  // The first byte of the print, in its order, that is an x or an X.
  char *letter = zu_strchrset("xX", print);
  if (letter != nullptr) {
    print[1] = *letter;
    *letter = '0';
  }
  return print;
}

char *zu_space(const char *s, char *print, const char *type, int *size) noexcept {
  // A text that begins with ' ' was right-justified and has a space where a sign would go.
  if (zu_strchr(s, ' ') == nullptr || zu_strchrset(type, "diuxX") == nullptr || print[0] == ' ' ||
      print[0] == '-' || print[0] == '+') {
    return print;
  }
  // With '#' an x or X text begins with its prefix: the space goes in front of it, and the
  // pad zero it replaces is the first one behind it, so the prefix is never broken.
  const size_t prefix = zu_strchr(s, '#') != nullptr && zu_strchrset(type, "xX") != nullptr ? 2 : 0;
  const char *number = print + prefix;
  const bool left = zu_strchr(s, '-') != nullptr;
  // Zero padding: a left-justified text never has any, and with a precision field a
  // leading '0' is a digit of the number.
  if (!left && zu_strchr(s, '.') == nullptr && number[0] == '0' && number[1] != '\0') {
    zu_memmove(print + 1, print, prefix);
    print[0] = ' ';
    return print;
  }
  // A left-justified text keeps its width: the pad space pushed out is not written. Only
  // a text that grows can pass an int.
  const bool keeps_size = left && *size > 0 && print[*size - 1] == ' ';
  if (*size == INT_MAX && !keeps_size) {
    errno = EOVERFLOW;
    free(print);
    return nullptr;
  }
  if ((print = prefixed(" ", print)) == nullptr) return nullptr;
  if (!keeps_size) *size += 1;
  return print;
}
}  // namespace zu::detail
