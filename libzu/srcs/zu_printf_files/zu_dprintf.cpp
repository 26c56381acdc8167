// SPDX-License-Identifier: MIT
#include <unistd.h>

#include "zu_printf.h"

bool zu::put_to_fd(Output *out, const char *text, int size) noexcept {
  // The results are not examined: each byte counts as written, with no retry.
  for (int i = 0; i < size; i++) {
    [[maybe_unused]] const ssize_t written = write(out->fd, text + i, 1);
  }
  return true;
}

int zu_vdprintf(int fd, const char *format, va_list ap) noexcept {
  zu::Output to_fd{.put = zu::put_to_fd, .fd = fd};
  return zu::print_to(&to_fd, format, ap);
}

int zu_dprintf(int fd, const char *format, ...) noexcept {
  va_list ap;
  va_start(ap, format);
  const int length = zu_vdprintf(fd, format, ap);
  va_end(ap);
  return length;
}
