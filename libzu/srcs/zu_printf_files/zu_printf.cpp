// SPDX-License-Identifier: MIT
#include "libzu.h"

// Gathers the variable arguments into a list, hands it to zu_vprintf and returns that length.
int zu_printf(const char *string, ...) noexcept {
  va_list ap;
  va_start(ap, string);
  const int length = zu_vprintf(string, ap);
  va_end(ap);
  return length;
}
