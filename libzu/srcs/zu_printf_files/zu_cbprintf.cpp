// SPDX-License-Identifier: MIT
#include "libzu.h"

// Starts and ends the va_list around zu_vcbprintf, which gets put and context untouched.
int zu_cbprintf(zu_put_function put, void *context, const char *format, ...) noexcept {
  va_list ap;
  va_start(ap, format);
  const int length = zu_vcbprintf(put, context, format, ap);
  va_end(ap);
  return length;
}
