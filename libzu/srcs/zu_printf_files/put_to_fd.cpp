// SPDX-License-Identifier: MIT
#include "zu_printf.h"
#include "zu_write.h"

bool zu::detail::put_to_fd(Output *out, const char *text, int size) noexcept {
  // A byte that cannot be written ends the output: nothing after it is tried.
  for (int i = 0; i < size; i++) {
    if (!write_byte(out->fd, text + i)) return false;
  }
  return true;
}
