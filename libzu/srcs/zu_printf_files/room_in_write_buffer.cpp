// SPDX-License-Identifier: MIT
#include "zu_sink.h"
#include "zu_write.h"

namespace zu::detail {

// Written only once the buffer is full and more bytes come, or after the last word
// (wanted 0, from hand_on_rest): a text that fills it exactly is still one write, the
// routine's last. A failed write empties the buffer, the bytes before it written.
bool room_in_write_buffer(Sink *sink, size_t wanted) noexcept {
  auto *to_fd = static_cast<FdSink *>(sink);
  if (wanted != 0 && to_fd->at != to_fd->end) return true;
  const auto held = static_cast<size_t>(to_fd->at - to_fd->start);
  to_fd->at = to_fd->start;
  return write_all(to_fd->fd, to_fd->start, held);
}

}  // namespace zu::detail
