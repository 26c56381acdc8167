// SPDX-License-Identifier: MIT
#include "zu_sink.h"
#include "zu_write.h"

namespace zu::detail {

// Written only once the buffer is full and more bytes come: a text that fills it exactly is
// still one write, the routine's last. A failed write empties the buffer, the bytes before
// it written.
bool room_in_write_buffer(Sink *window, size_t) noexcept {
  auto *sink = static_cast<FdSink *>(window);
  if (sink->at != sink->end) return true;
  sink->at = sink->start;
  return write_all(sink->fd, sink->start, sink->capacity);
}

}  // namespace zu::detail
