// SPDX-License-Identifier: MIT
#include "zu_printf.h"

int zu_vsnprintf(char *buf, size_t n, const char *format, va_list ap) noexcept {
  zu::detail::Output to_buffer{.put = zu::detail::put_in_buffer, .buffer = buf, .capacity = n};
  const int length = zu::detail::print_to(&to_buffer, format, ap);
  // Also after a failure: the words before the failing one make a string of their own.
  if (n > 0) buf[to_buffer.stored] = '\0';
  return length;
}
