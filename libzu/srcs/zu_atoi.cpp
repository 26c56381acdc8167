// SPDX-License-Identifier: MIT
#include <stdint.h>

#include "libzu.h"

namespace {

bool is_space(signed char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

int zu_atoi(const char *str) noexcept {
  // Bytes are read as signed chars: 128 to 255 are never white space, sign or digit.
  const auto *s = reinterpret_cast<const signed char *>(str);
  while (is_space(*s)) s++;
  const bool negative = *s == '-';
  if (*s == '-' || *s == '+') s++;
  // The magnitude is unsigned so that 9223372036854775808, allowed after a '-', fits.
  constexpr uint64_t kTenth = INT64_MAX / 10;
  const int last_digit = negative ? 8 : 7;
  uint64_t magnitude = 0;
  for (; *s >= '0' && *s <= '9'; s++) {
    const int digit = *s - '0';
    if (magnitude > kTenth || (magnitude == kTenth && digit > last_digit)) {
      return negative ? 0 : -1;
    }
    magnitude = magnitude * 10 + static_cast<uint64_t>(digit);
  }
  // Keep the low 32 bits as two's complement, computed in unsigned arithmetic.
  const uint32_t low = static_cast<uint32_t>(negative ? 0 - magnitude : magnitude);
  return static_cast<int>(low);
}
