// SPDX-License-Identifier: MIT
#include <errno.h>
#include <unistd.h>

#include "libzu.h"
#include "zu_write.h"

void zu_putchar(char c) noexcept {
  // There is no result to report a failure with. errno is kept as it was, so that a
  // signal handler writing with this leaves the interrupted flow's errno alone.
  const int kept = errno;
  zu::detail::write_byte(STDOUT_FILENO, &c);
  errno = kept;
}
