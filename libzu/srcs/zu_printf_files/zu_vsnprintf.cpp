// SPDX-License-Identifier: MIT
#include "zu_sink.h"

// Formats into buf from a copy of the list, so print_to_buffer does not advance the caller's ap.
int zu_vsnprintf(char *buf, size_t n, const char *format, va_list ap) noexcept {
  va_list args;
  va_copy(args, ap);
  const int length = zu::detail::print_to_buffer(buf, n, format, &args);
  va_end(args);
  return length;
}
