// SPDX-License-Identifier: MIT
#include "zu_printf.h"

namespace {

// Stores what still fits before the terminator's byte; the rest only counts in the length.
bool put_in_buffer(zu::Output *out, const char *text, int size) noexcept {
  const size_t room = out->capacity == 0 ? 0 : out->capacity - 1 - out->stored;
  const size_t taken = static_cast<size_t>(size) < room ? static_cast<size_t>(size) : room;
  zu_memmove(out->buffer + out->stored, text, taken);
  out->stored += taken;
  return true;
}

}  // namespace

int zu_vsnprintf(char *buf, size_t n, const char *format, va_list ap) noexcept {
  zu::Output to_buffer{.put = put_in_buffer, .buffer = buf, .capacity = n};
  const int length = zu::print_to(&to_buffer, format, ap);
  // Also after a failure: the words before the failing one are a string of their own.
  if (n > 0) buf[to_buffer.stored] = '\0';
  return length;
}

int zu_snprintf(char *buf, size_t n, const char *format, ...) noexcept {
  va_list ap;
  va_start(ap, format);
  const int length = zu_vsnprintf(buf, n, format, ap);
  va_end(ap);
  return length;
}
