// SPDX-License-Identifier: MIT
#include "zu_move.h"
#include "zu_printf.h"
#include "zu_write.h"

bool zu::detail::put_in_write_buffer(Output *out, const char *text, int size) noexcept {
  auto left = static_cast<size_t>(size);
  while (left > 0) {
    // Written only once more bytes come: a text that fills the buffer exactly is still
    // one write, the last.
    if (out->stored == out->capacity) {
      const bool written = write_all(out->fd, out->buffer, out->stored);
      out->stored = 0;
      if (!written) return false;
    }
    const size_t room = out->capacity - out->stored;
    const size_t taken = left < room ? left : room;
    store_text(out->buffer + out->stored, text, taken);
    out->stored += taken;
    text += taken;
    left -= taken;
  }
  return true;
}
