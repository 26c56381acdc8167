// SPDX-License-Identifier: MIT
#include "zu_sink.h"
#include "zu_write.h"

namespace zu::detail {

// The bytes held, one write(2) each. A byte that cannot be written ends the output: nothing
// after it is tried.
bool room_for_fd(Sink *window, size_t) noexcept {
  auto *sink = static_cast<FdSink *>(window);
  const char *held = sink->start;
  const char *end = sink->at;
  sink->at = sink->start;
  for (; held != end; held++) {
    if (!write_byte(sink->fd, held)) return false;
  }
  return true;
}

}  // namespace zu::detail
