// SPDX-License-Identifier: MIT
#include "zu_sink.h"

int zu_vsnprintf(char *buf, size_t n, const char *format, va_list ap) noexcept {
  char spare[zu::detail::kPieceBytes];
  zu::detail::Sink to_buffer = zu::detail::buffer_sink(buf, n, spare);
  const int length = zu::detail::print_to(&to_buffer, format, ap);
  // Also after a failure: the words before the failing one make a string of their own.
  if (n > 0) *zu::detail::buffer_terminator(to_buffer) = '\0';
  return length;
}
