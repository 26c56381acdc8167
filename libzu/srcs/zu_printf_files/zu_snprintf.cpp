// SPDX-License-Identifier: MIT
#include "libzu.h"

int zu_snprintf(char *buf, size_t n, const char *format, ...) noexcept {
  va_list ap;
  va_start(ap, format);
  const int length = zu_vsnprintf(buf, n, format, ap);
  va_end(ap);
  return length;
}
