// SPDX-License-Identifier: MIT
#include "zu_printf.h"

bool zu::put_in_buffer(Output *out, const char *text, int size) noexcept {
  // What does not fit before the terminator's byte only counts in the length.
  const size_t room = out->capacity == 0 ? 0 : out->capacity - 1 - out->stored;
  const size_t taken = static_cast<size_t>(size) < room ? static_cast<size_t>(size) : room;
  if (taken == 0) return true;
  // The text is a block the engine made for this word: it never overlaps the caller's
  // buffer, so a forward copy serves, with no call.
  char *to = out->buffer + out->stored;
  for (size_t i = 0; i < taken; i++) to[i] = text[i];
  out->stored += taken;
  return true;
}
