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

// The flag characters with the '%' in front of them and the '/' that a precision field
// leaves of a '0' flag.
constexpr CharClass kHeadFlagClass = char_class("%#- +'0/");
// The signs that move in front of zero padding.
constexpr CharClass kSigns = char_class("+-");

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

// The characters of a head that wake a stage: a stage whose character the head lacks
// returns the print as it is, with nothing allocated, so it is not called. One pass over
// the head serves them all, where each stage would search it again.
struct HeadMarks {
  bool dot = false;    // zu_precision
  bool plus = false;   // zu_plus
  bool sharp = false;  // zu_sharp and zu_sharp_again
  bool space = false;  // zu_space
};

// For each byte, the mark it sets, one bit of HeadMarks each: a look-up a byte, not a
// chain of comparisons.
enum : unsigned char { kDot = 1, kPlus = 2, kSharp = 4, kSpace = 8 };
struct MarkTable {
  unsigned char bits[256];
};

constexpr MarkTable kMarkOf = [] {
  MarkTable table{};
  table.bits[static_cast<unsigned char>('.')] = kDot;
  table.bits[static_cast<unsigned char>('+')] = kPlus;
  table.bits[static_cast<unsigned char>('#')] = kSharp;
  table.bits[static_cast<unsigned char>(' ')] = kSpace;
  return table;
}();

HeadMarks marks_of(const char *s) noexcept {
  unsigned bits = 0;
  for (; *s != '\0'; s++) bits |= kMarkOf.bits[static_cast<unsigned char>(*s)];
  HeadMarks marks;
  marks.dot = (bits & kDot) != 0;
  marks.plus = (bits & kPlus) != 0;
  marks.sharp = (bits & kSharp) != 0;
  marks.space = (bits & kSpace) != 0;
  return marks;
}

}  // namespace

char *precision_int(char *print, int precision) noexcept {
  const size_t length = length_of(print);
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
  char *extended = new_block(total + 1);
  if (extended == nullptr) {
    free(print);
    return nullptr;
  }
  const size_t digits = length - sign;
  extended[total] = '\0';
  zu_memset(extended, '0', total - digits);
  if (sign != 0) extended[0] = '-';
  move_bytes(extended + total - digits, print + sign, digits);
  free(print);
  return extended;
}

char *zu_precision(char *s, char *print, const char *type) noexcept {
  const char *dot = find_char(s, '.');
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
  if (find_char(type, 's') != nullptr) {
    int i = 0;
    while (i < precision && print[i] != '\0') i++;
    print[i] = '\0';
    return print;
  }
  if (find_any(type, "diuxX") != nullptr) return precision_int(print, precision);
  return print;
}

char *width_flags(char *print, const char *s, int width, int zero) noexcept {
  const size_t length = length_of(print) + static_cast<size_t>(zero);
  const auto total = static_cast<size_t>(width);
  // Every byte is written below, so the text is not cleared first.
  char *padded = new_block(total + 1);
  if (padded == nullptr) {
    free(print);
    return nullptr;
  }
  padded[total] = '\0';
  if (find_char(s, '-') != nullptr) {
    // For a %c of the character 0 the text is its NUL byte, copied like any other.
    move_bytes(padded, print, length);
    zu_memset(padded + length, ' ', total - length);
  } else {
    const bool zeros = find_char(s, '0') != nullptr;
    zu_memset(padded, zeros ? '0' : ' ', total - length);
    // The NUL of a %c of 0 is copied like any other byte.
    move_bytes(padded + total - length, print, length);
    char *sign = zeros ? first_in_class(padded, kSigns) : nullptr;
    if (sign != nullptr) {
      padded[0] = *sign;
      *sign = '0';
    }
  }
  free(print);
  return padded;
}

char *zu_width(char *s, char *print, int *size, const char *type) noexcept {
  const int zero = print[0] == '\0' && find_char(type, 'c') != nullptr ? 1 : 0;
  const size_t length = length_of(print) + static_cast<size_t>(zero);
  size_t w = 0;
  while (in_class(s[w], kHeadFlagClass)) w++;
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

char *zu_flag_transform(char *s, char *print, const char *type,
                        int *size) noexcept {
  // The stages change no '.', '+', '#' or ' ' of the head: the marks hold for all of them.
  const HeadMarks marks = marks_of(s);
  if (marks.dot && (print = zu_precision(s, print, type)) == nullptr) return nullptr;
  if (marks.plus && (print = zu_plus(s, print, type)) == nullptr) return nullptr;
  if (marks.sharp && (print = zu_sharp(s, print, type)) == nullptr) return nullptr;
  // Every pointer gets its prefix, after the precision and before the width.
  if (find_char(type, 'p') != nullptr) {
    print = prefixed("0x", print);
    if (print == nullptr) return nullptr;
  }
  if ((print = zu_width(s, print, size, type)) == nullptr) return nullptr;
  if (marks.sharp) print = zu_sharp_again(s, print, type);
  return marks.space ? zu_space(s, print, type, size) : print;
}


}  // namespace zu::detail
