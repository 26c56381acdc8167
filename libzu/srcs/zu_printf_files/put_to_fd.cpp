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
