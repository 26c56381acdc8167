// SPDX-License-Identifier: MIT
#include "zu_sink.h"
#include "zu_write.h"

namespace zu::detail {

// The bytes held, one write(2) each. A byte that cannot be written ends the output: nothing
// after it is tried.
bool room_for_fd(Sink *sink, size_t /*wanted*/) noexcept {
  auto *to_fd = static_cast<FdSink *>(sink);
  const char *held = to_fd->start;
  const char *end = to_fd->at;
  to_fd->at = to_fd->start;
  for (; held != end; held++) {
    if (!write_byte(to_fd->fd, held)) return false;
  }
  return true;
}

}  // namespace zu::detail
