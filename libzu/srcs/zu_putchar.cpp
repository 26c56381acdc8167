// SPDX-License-Identifier: MIT
#include <unistd.h>

#include "libzu.h"

void zu_putchar(char c) noexcept {
  // The result is not examined: the byte counts as written, with no retry.
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, &c, 1);
}
