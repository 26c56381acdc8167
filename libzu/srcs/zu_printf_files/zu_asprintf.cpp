// SPDX-License-Identifier: MIT
#include "libzu.h"

// Collects its arguments in a va_list and returns zu_vasprintf's result unchanged.
int zu_asprintf(char **out, const char *format, ...) noexcept {
  va_list ap;
  va_start(ap, format);
  const int length = zu_vasprintf(out, format, ap);
  va_end(ap);
  return length;
}
