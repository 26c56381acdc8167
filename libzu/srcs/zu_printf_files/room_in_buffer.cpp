// SPDX-License-Identifier: MIT
#include "zu_sink.h"

namespace zu::detail {

// Once the buffer is full, the window is the spare one, emptied each time it fills: what
// does not fit only counts in the length.
bool room_in_buffer(Sink *sink, size_t /*wanted*/) noexcept {
  auto *buffer = static_cast<BufferSink *>(sink);
  if (buffer->at != buffer->end) return true;
  buffer->at = buffer->start = buffer->spare;
  buffer->end = buffer->spare + kPieceBytes;
  return true;
}

}  // namespace zu::detail
