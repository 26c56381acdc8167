// SPDX-License-Identifier: MIT
#include <errno.h>
#include <limits.h>

#include <stdlib.h>

#include "zu_printf.h"

namespace zu::detail {

namespace {

// Whether c is one of the flag characters, the '%' in front of them or the '/' that a
// precision field leaves of a '0' flag; NUL is none of them.
bool is_head_flag(char c) noexcept {
  return c != '\0' && zu_strchr("%#- +'0/", c) != nullptr;
}

// Whether the field at s (an optional '-', then digits) holds a value an int can hold.
// zu_atoi would wrap a larger one round to some other width or precision. The magnitude
// of its digits, when it fits, is left in *magnitude if that is given.
bool field_fits(const char *s, unsigned long *magnitude = nullptr) noexcept {
  const bool negative = s[0] == '-';
  const unsigned long limit = negative ? 2147483648UL : 2147483647UL;
  unsigned long value = 0;
  for (const char *digit = s + negative; in_class(*digit, kDigitChars); digit++) {
    value = value * 10 + static_cast<unsigned long>(*digit - '0');
    if (value > limit) return false;
  }
  if (magnitude != nullptr) *magnitude = value;
  return true;
}

}  // namespace

char *precision_int(char *print, int precision) noexcept {
  const size_t length = zu_strlen(print);
  const size_t sign = print[0] == '-' ? 1 : 0;
  // The sign does not count towards the precision; in long, as precision may be INT_MAX.
  const long wanted = static_cast<long>(precision) + static_cast<long>(sign);
  if (wanted <= static_cast<long>(length)) return print;
  if (wanted > INT_MAX) {
    errno = EOVERFLOW;
    free(print);
    return nullptr;
  }
  const auto total = static_cast<size_t>(wanted);
  auto *extended = static_cast<char *>(malloc(total + 1));
  if (extended == nullptr) {
    free(print);
    return nullptr;
  }
  const size_t digits = length - sign;
  extended[total] = '\0';
  zu_memset(extended, '0', total - digits);
  if (sign != 0) extended[0] = '-';
  zu_memmove(extended + total - digits, print + sign, digits);
  free(print);
  return extended;
}

char *zu_precision(char *s, char *print, const char *type) noexcept {
  const char *dot = zu_strchr(s, '.');
  if (dot == nullptr) return print;
  if (!field_fits(dot + 1)) {
    errno = EOVERFLOW;
    free(print);
    return nullptr;
  }
  const int precision = zu_atoi(dot + 1);
  // A precision field switches zero padding off: its '0' flags become '/'.
  for (char *flag = s + 1; in_class(*flag, kFlagChars); flag++) {
    if (*flag == '0') *flag = '/';
  }
  if (precision == 0 && zu_strcmp(print, "0") == 0) {
    print[0] = '\0';
    return print;
  }
  if (zu_strchr(type, 's') != nullptr) {
    int i = 0;
    while (i < precision && print[i] != '\0') i++;
    print[i] = '\0';
    return print;
  }
  if (zu_strchrset(type, "diuxX") != nullptr) return precision_int(print, precision);
  return print;
}

char *width_flags(char *print, const char *s, int width, int zero) noexcept {
  const size_t length = zu_strlen(print) + static_cast<size_t>(zero);
  const auto total = static_cast<size_t>(width);
  char *padded = zu_strnew(total);
  if (padded == nullptr) {
    free(print);
    return nullptr;
  }
  if (zu_strchr(s, '-') != nullptr) {
    // For a %c of the character 0 the text is its NUL byte, copied like any other.
    zu_memmove(padded, print, length);
    zu_memset(padded + length, ' ', total - length);
  } else {
    const bool zeros = zu_strchr(s, '0') != nullptr;
    zu_memset(padded, zeros ? '0' : ' ', total - length);
    // A %c of 0 ends at its NUL byte, the last, which the block holds already.
    zu_memmove(padded + total - length, print, length - static_cast<size_t>(zero));
    // The first sign of the block, in its order, up to its first NUL.
    char *sign = zeros ? zu_strchrset("+-", padded) : nullptr;
    if (sign != nullptr) {
      padded[0] = *sign;
      *sign = '0';
    }
  }
  free(print);
  return padded;
}

char *zu_width(char *s, char *print, int *size, const char *type) noexcept {
  const int zero = print[0] == '\0' && zu_strchr(type, 'c') != nullptr ? 1 : 0;
  const size_t length = zu_strlen(print) + static_cast<size_t>(zero);
  size_t w = 0;
  while (is_head_flag(s[w])) w++;
  // No '-' stands at w, so the field is digits only, and their magnitude is the width;
  // without width digits the head ends at w, or a '.' stands there, and the width is 0.
  unsigned long magnitude = 0;
  if (length > INT_MAX || !field_fits(s + w, &magnitude)) {
    errno = EOVERFLOW;
    free(print);
    return nullptr;
  }
  const int width = static_cast<int>(magnitude);
  if (static_cast<size_t>(width) <= length) {
    // No width, or the text is already as wide or wider: never cut.
    *size = static_cast<int>(length);
    return print;
  }
  *size = width;
  // Cut in front of the width digits, so that the padding sees flags only: the '0' of
  // '%10d' is a digit, and the '-' of a negative precision does not left-justify.
  const char first_digit = s[w];
  s[w] = '\0';
  print = width_flags(print, s, width, zero);
  s[w] = first_digit;
  return print;
}

char *zu_flag_transform(char *s, char *print, const char *type, int *size) noexcept {
  if ((print = zu_precision(s, print, type)) == nullptr) return nullptr;
  if ((print = zu_plus(s, print, type)) == nullptr) return nullptr;
  if ((print = zu_sharp(s, print, type)) == nullptr) return nullptr;
  // Every pointer gets its prefix, after the precision and before the width.
  if (zu_strchr(type, 'p') != nullptr && (print = prefixed("0x", print)) == nullptr) {
    return nullptr;
  }
  if ((print = zu_width(s, print, size, type)) == nullptr) return nullptr;
  print = zu_sharp_again(s, print, type);
  return zu_space(s, print, type, size);
}

}  // namespace zu::detail
