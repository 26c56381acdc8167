// SPDX-License-Identifier: MIT
#include "libzu.h"

// Leaves formatting and writing to zu_vdprintf, whose result it returns.
int zu_dprintf(int fd, const char *format, ...) noexcept {
  va_list ap;
  va_start(ap, format);
  const int length = zu_vdprintf(fd, format, ap);
  va_end(ap);
  return length;
}
