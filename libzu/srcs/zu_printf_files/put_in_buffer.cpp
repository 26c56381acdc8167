// SPDX-License-Identifier: MIT
#include "zu_move.h"
#include "zu_printf.h"

bool zu::detail::put_in_buffer(Output *out, const char *text, int size) noexcept {
  // What does not fit before the terminator's byte only counts in the length.
  const size_t room = out->capacity == 0 ? 0 : out->capacity - 1 - out->stored;
  const size_t taken = static_cast<size_t>(size) < room ? static_cast<size_t>(size) : room;
  if (taken == 0) return true;
  store_text(out->buffer + out->stored, text, taken);
  out->stored += taken;
  return true;
}
