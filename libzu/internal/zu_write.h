// SPDX-License-Identifier: MIT
// The one write(2) of one byte that every output of the library makes, in a form the
// compiler can inline: the engine's file descriptor destination and zu_putchar share it.
#ifndef ZU_WRITE_H
#define ZU_WRITE_H

#include <errno.h>
#include <unistd.h>

namespace zu::detail {

// Writes the byte at byte to fd: true once it is taken. A signal that interrupts the write
// before it takes the byte (EINTR) does not lose it: the write is made again. Any other
// failure gives false, errno as write(2) left it. A write that takes nothing and reports
// no error gives false too, with EIO: nothing says that another try would ever succeed.
// Only write(2) and errno: safe in a signal handler.
inline bool write_byte(int fd, const char *byte) noexcept {
  for (;;) {
    const ssize_t written = write(fd, byte, 1);
    if (written == 1) return true;
    if (written == 0) {
      errno = EIO;
      return false;
    }
    if (errno != EINTR) return false;
  }
}

}  // namespace zu::detail

#endif
