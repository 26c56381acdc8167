// SPDX-License-Identifier: MIT
#include "zu_sink.h"

namespace zu::detail {

// Once the buffer is full, the window is the spare one, emptied each time it fills: what
// does not fit only counts in the length.
bool room_in_buffer(Sink *window, size_t) noexcept {
  auto *sink = static_cast<BufferSink *>(window);
  if (sink->at != sink->end) return true;
  sink->at = sink->start = sink->spare;
  sink->end = sink->spare + kPieceBytes;
  return true;
}

}  // namespace zu::detail
