// SPDX-License-Identifier: MIT
#include "zu_sink.h"
#include "zu_write.h"

namespace zu::detail {

namespace {

// Written only once the buffer is full and more bytes come: a text that fills it exactly is
// still one write, the routine's last. A failed write empties the buffer, the bytes before
// it written.
bool write_when_full(Sink *sink, size_t) noexcept {
  if (sink->at != sink->end) return true;
  sink->at = sink->start;
  return write_all(sink->fd, sink->start, sink->capacity);
}

}  // namespace

Sink write_buffer_sink(int fd, char *buffer, size_t capacity) noexcept {
  Sink sink;
  sink.at = sink.start = buffer;
  sink.end = buffer + capacity;
  sink.make_room = write_when_full;
  sink.fd = fd;
  sink.capacity = capacity;
  return sink;
}

}  // namespace zu::detail
