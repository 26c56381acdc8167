// SPDX-License-Identifier: MIT
#include "zu_sink.h"

int zu_snprintf(char *buf, size_t n, const char *format, ...) noexcept {
  va_list ap;
  va_start(ap, format);
  // Straight to the engine, with its own list, which needs no copy: the commonest call of
  // the family.
  const int length = zu::detail::print_to_buffer(buf, n, format, &ap);
  va_end(ap);
  return length;
}
