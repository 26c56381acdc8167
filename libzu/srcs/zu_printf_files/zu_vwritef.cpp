// SPDX-License-Identifier: MIT
#include <errno.h>

#include "zu_sink.h"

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
  return zu::detail::hand_on_rest(&to_fd, length, errno_before);
}
