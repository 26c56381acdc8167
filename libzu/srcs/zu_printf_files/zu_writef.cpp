// SPDX-License-Identifier: MIT
#include "libzu.h"

// Gathers the variable arguments into a list for zu_vwritef and ends it after the call.
int zu_writef(int fd, const char *format, ...) noexcept {
  va_list ap;
  va_start(ap, format);
  const int length = zu_vwritef(fd, format, ap);
  va_end(ap);
  return length;
}
