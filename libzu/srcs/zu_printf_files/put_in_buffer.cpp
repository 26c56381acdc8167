// SPDX-License-Identifier: MIT
#include <string.h>

#include "zu_move.h"
#include "zu_printf.h"

namespace {

// The length from which a text is copied by memcpy.
constexpr size_t kLongCopy = 64;

}  // namespace

bool zu::detail::put_in_buffer(Output *out, const char *text, int size) noexcept {
  // What does not fit before the terminator's byte only counts in the length.
  const size_t room = out->capacity == 0 ? 0 : out->capacity - 1 - out->stored;
  const size_t taken = static_cast<size_t>(size) < room ? static_cast<size_t>(size) : room;
  if (taken == 0) return true;
  // The text is the format's, an argument's or a block the engine made for this word: it
  // never overlaps the caller's buffer. A long one is left to the C library's memcpy, a
  // vector at a time; it is async-signal-safe (POSIX.1-2008, Technical Corrigendum 2), as
  // the engine must be. A short one is moved inline, for less than the call would cost.
  char *to = out->buffer + out->stored;
  if (taken >= kLongCopy) {
    memcpy(to, text, taken);
  } else {
    move_bytes(to, text, taken);
  }
  out->stored += taken;
  return true;
}
