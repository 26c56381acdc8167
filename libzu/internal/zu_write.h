// SPDX-License-Identifier: MIT
// The writes that every output of the library makes, in a form the compiler can inline:
// one byte at a time for zu_putchar and the engine's file descriptor destination, a whole
// buffer for the destination that writes a call's text at once.
#ifndef ZU_WRITE_H
#define ZU_WRITE_H

#include <errno.h>
#include <stddef.h>
#include <unistd.h>

namespace zu::detail {

// Writes the n bytes at bytes to fd, in as few write(2) calls as fd takes them: true once
// all are taken. A short write is continued from the first byte it did not take, and a
// write that a signal interrupts before it takes anything (EINTR) is made again, so no
// byte is lost or written twice. Any other failure gives false, errno as write(2) left it,
// the bytes before it written. A write that takes nothing and reports no error gives false
// too, with EIO: nothing says that another try would ever succeed. Only write(2) and
// errno: safe in a signal handler.
inline bool write_all(int fd, const char *bytes, size_t n) noexcept {
  if (n == 0) return true;
  for (;;) {
    const ssize_t written = write(fd, bytes, n);
    // The usual case first, so that a write of one byte costs what it costs alone.
    if (written == static_cast<ssize_t>(n)) return true;
    if (written > 0) {
      bytes += written;
      n -= static_cast<size_t>(written);
    } else if (written == 0) {
      errno = EIO;
      return false;
    } else if (errno != EINTR) {
      return false;
    }
  }
}

// Writes the byte at byte to fd, with one write(2) call of length 1 unless a signal
// interrupts it: true once it is taken, false as write_all fails.
inline bool write_byte(int fd, const char *byte) noexcept {
  return write_all(fd, byte, 1);
}

}  // namespace zu::detail

#endif
