// SPDX-License-Identifier: MIT
#include <limits.h>
#include <stdlib.h>

#include "libzu.h"
#include "zu_convertbase.h"

namespace zu::detail {

namespace {

unsigned long length_of(const char *s) noexcept {
  unsigned long n = 0;
  while (s[n] != '\0') n++;
  return n;
}

// The position of c in base, or -1.
long digit_of(char c, const char *base) noexcept {
  for (long i = 0; base[i] != '\0'; i++) {
    if (base[i] == c) return i;
  }
  return -1;
}

}  // namespace

int is_base_valid(const char *base) noexcept {
  // Every byte met so far: a repeat is found in one pass.
  bool seen[UCHAR_MAX + 1] = {};
  for (unsigned long i = 0; base[i] != '\0'; i++) {
    const signed char c = static_cast<signed char>(base[i]);
    // 32 or less as a signed char: space, control characters and bytes 0x80 to 0xFF.
    if (c == '-' || c == '+' || c <= 32 || c == 127) return 0;
    const auto byte = static_cast<unsigned char>(c);
    if (seen[byte]) return 0;
    seen[byte] = true;
  }
  // A shorter base must not pass: with radix 1 the divisions in decimal_2_base would never reach
  // 0, and radix 0 would divide by zero.
  return length_of(base) >= 2;
}

int is_nbr_valid(const char *nbr, const char *base) noexcept {
  // The base is checked before any digit is looked up in it; the empty test also refuses a lone
  // '-', whose sign the caller has skipped.
  if (!is_base_valid(base) || nbr[0] == '\0') return 0;
  for (unsigned long i = 0; nbr[i] != '\0'; i++) {
    if (digit_of(nbr[i], base) < 0) return 0;
  }
  return 1;
}

// Needs a pair that is_nbr_valid accepted, since a -1 from digit_of would turn into a huge digit.
// The 1 returned on overflow is also a real value, so only *error tells them apart; it is left
// untouched on success, and the caller sets it to 0 first.
unsigned long base_2_decimal(const char *nbr, const char *base, int *error) noexcept {
  const unsigned long radix = length_of(base);
  unsigned long value = 0;
  for (unsigned long i = 0; nbr[i] != '\0'; i++) {
    const auto digit = static_cast<unsigned long>(digit_of(nbr[i], base));
    // Tested before the multiply: value * radix + digit must not pass 2^64 - 1.
    if (value > (ULONG_MAX - digit) / radix) {
      *error = 1;
      return 1;
    }
    // With base "01", "110" goes 1, 3, 6.
    value = value * radix + digit;
  }
  return value;
}

// Despite its name, malloc_size is a flag: nonzero puts a '-' in front.
char *decimal_2_base(unsigned long decimal, const char *base, int malloc_size) noexcept {
  const unsigned long radix = length_of(base);
  // Starts at 1 so that 0 still gets a digit.
  unsigned long digits = 1;
  for (unsigned long rest = decimal / radix; rest != 0; rest /= radix) digits++;
  const unsigned long sign = malloc_size != 0 ? 1 : 0;
  auto *text = static_cast<char *>(malloc(sign + digits + 1));
  if (text == nullptr) return nullptr;
  text[sign + digits] = '\0';
  if (sign != 0) text[0] = '-';
  // Remainders come out last digit first, so the text fills from its end: 6 in "01" stores 0, 1, 1
  // and reads "110".
  for (unsigned long i = sign + digits; i > sign; i--) {
    text[i - 1] = base[decimal % radix];
    decimal /= radix;
  }
  return text;
}

}  // namespace zu::detail

// A refused number or base, or an overflow, returns null and leaves nbr with the caller; once the
// value is read, nbr is freed.
char *zu_convertbase_free(char *nbr, const char *base_from, const char *base_to) noexcept {
  if (nbr == nullptr) return nullptr;
  const int negative = nbr[0] == '-';
  const char *digits = nbr + negative;
  if (!zu::detail::is_nbr_valid(digits, base_from) || !zu::detail::is_base_valid(base_to)) return nullptr;
  int error = 0;
  const unsigned long value = zu::detail::base_2_decimal(digits, base_from, &error);
  if (error != 0) return nullptr;
  free(nbr);
  return zu::detail::decimal_2_base(value, base_to, negative);
}
