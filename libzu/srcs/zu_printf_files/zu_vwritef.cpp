// SPDX-License-Identifier: MIT
#include <errno.h>

#include "zu_printf.h"
#include "zu_write.h"

int zu_vwritef(int fd, const char *format, va_list ap) noexcept {
  char buffer[zu::detail::kWriteBufferBytes];
  zu::detail::Output to_fd{.put = zu::detail::put_in_write_buffer,
                           .fd = fd,
                           .buffer = buffer,
                           .capacity = sizeof buffer};
  const int length = zu::detail::print_to(&to_fd, format, ap);
  // Also after a refused word: the words before it are written, as zu_dprintf writes them.
  // A write that fails here came first in the output, so its error is the one reported;
  // one that succeeds keeps the errno that the engine left, after a retried EINTR too.
  const int error = errno;
  if (to_fd.stored > 0 && !zu::detail::write_all(fd, buffer, to_fd.stored)) return -1;
  errno = error;
  return length;
}
