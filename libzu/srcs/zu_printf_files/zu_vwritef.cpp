// SPDX-License-Identifier: MIT
#include <errno.h>

#include "zu_sink.h"
#include "zu_write.h"

int zu_vwritef(int fd, const char *format, va_list ap) noexcept {
  // A write that a signal interrupts is made again: errno is put back after it.
  const int errno_before = errno;
  char buffer[zu::detail::kWriteBufferBytes];
  zu::detail::FdSink to_fd = zu::detail::write_buffer_sink(fd, buffer, sizeof buffer);
  va_list args;
  va_copy(args, ap);
  const int length = zu::detail::print_to(&to_fd, format, &args);
  va_end(args);
  // Also after a refused word: the words before it are written, as zu_dprintf writes them.
  // A write that fails here came first in the output, so its error is the one reported.
  const int error = errno;
  const auto held = static_cast<size_t>(to_fd.at - to_fd.start);
  if (held > 0 && !zu::detail::write_all(fd, to_fd.start, held)) return -1;
  errno = length < 0 ? error : errno_before;
  return length;
}
