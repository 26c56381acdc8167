// SPDX-License-Identifier: MIT
#include "libzu.h"

// Runs inside signal handlers: the stack and write(2) through zu_putchar only.

namespace {

long base_length(const char *base) noexcept {
  long n = 0;
  while (base[n] != '\0') n++;
  return n;
}

int check(const char *base) noexcept {
  for (long i = 0; base[i] != '\0'; i++) {
    if (base[i] == '+' || base[i] == '-') return 0;
    for (long j = i + 1; base[j] != '\0'; j++) {
      if (base[j] == base[i]) return 0;
    }
  }
  return base_length(base) >= 2;
}

}  // namespace

void zu_putnbrbase(int nbr, const char *base) noexcept {
  if (!check(base)) return;
  // Widened to 64 bits, so the magnitude of INT_MIN fits.
  long n = nbr;
  if (n < 0) {
    zu_putchar('-');
    n = -n;
  }
  const long radix = base_length(base);
  if (n >= radix) zu_putnbrbase(static_cast<int>(n / radix), base);
  zu_putchar(base[n % radix]);
}
