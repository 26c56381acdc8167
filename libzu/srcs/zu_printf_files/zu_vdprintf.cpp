// SPDX-License-Identifier: MIT
#include <errno.h>

#include "zu_sink.h"

int zu_vdprintf(int fd, const char *format, va_list ap) noexcept {
  // A write that a signal interrupts is made again: errno is put back after it.
  const int errno_before = errno;
  char pieces[zu::detail::kPieceBytes];
  zu::detail::FdSink to_fd = zu::detail::fd_sink(fd, pieces);
  va_list args;
  va_copy(args, ap);
  const int length = zu::detail::print_to(&to_fd, format, &args);
  va_end(args);
  return zu::detail::hand_on_rest(&to_fd, length, errno_before);
}
