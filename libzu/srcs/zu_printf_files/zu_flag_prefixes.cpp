// SPDX-License-Identifier: MIT
#include <errno.h>
#include <limits.h>

#include "zu_length.h"
#include "zu_move.h"
#include "zu_printf.h"
#include "zu_search.h"
#include "zu_text_of.h"

namespace zu::detail {

namespace {

// The letters of a '#' prefix.
constexpr CharClass kHexLetters = char_class("xX");

}  // namespace

char *prefixed(const char *prefix, char *print) noexcept {
  const size_t k = length_of(prefix);
  const size_t m = length_of(print);
  char *joined = new_block(k + m + 1);
  if (joined != nullptr) {
    move_bytes(joined, prefix, k);
    move_bytes(joined + k, print, m + 1);  // with its terminator
  }
  free(print);
  return joined;
}

char *zu_plus(const char *s, char *print, const char *type) noexcept {
  if (find_any(type, "di") == nullptr) return print;
  if (find_char(s, '+') == nullptr || find_char(print, '-') != nullptr) return print;
  return prefixed("+", print);
}

char *zu_sharp(const char *s, char *print, const char *type) noexcept {
  if (find_char(s, '#') == nullptr) return print;
  if (find_char(type, 'x') != nullptr) return prefixed("0x", print);
  if (find_char(type, 'X') != nullptr) return prefixed("0X", print);
  return print;
}

char *zu_sharp_again(const char *s, char *print, const char *type) noexcept {
  // Only zero padding in front of the prefix makes a text begin with two '0' bytes.
  if (find_char(s, '#') == nullptr || print[0] != '0' || print[1] != '0' ||
      find_any(type, "xX") == nullptr) {
    return print;
  }
  char *letter = first_in_class(print, kHexLetters);
  if (letter != nullptr) {
    print[1] = *letter;
    *letter = '0';
  }
  return print;
}

char *zu_space(const char *s, char *print, const char *type, int *size) noexcept {
  // A text that begins with ' ' was right-justified and has a space where a sign would go.
  if (find_char(s, ' ') == nullptr || find_any(type, "diuxX") == nullptr || print[0] == ' ' ||
      print[0] == '-' || print[0] == '+') {
    return print;
  }
  // With '#' an x or X text begins with its prefix: the space goes in front of it, and the
  // pad zero it replaces is the first one behind it, so the prefix is never broken.
  const size_t prefix = find_char(s, '#') != nullptr && find_any(type, "xX") ? 2 : 0;
  const char *number = print + prefix;
  const bool left = find_char(s, '-') != nullptr;
  // Zero padding: a left-justified text never has any, and with a precision field a
  // leading '0' is a digit of the number.
  if (!left && find_char(s, '.') == nullptr && number[0] == '0' && number[1] != '\0') {
    move_bytes(print + 1, print, prefix);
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
