// SPDX-License-Identifier: MIT
// Captures what is written to file descriptor 1, byte for byte, and counts the write(2)
// calls made on it, or on another descriptor, by the code linked into the test binary
// (linked with -Wl,--wrap=write).
#ifndef ZU_TESTS_STDOUT_CAPTURE_H
#define ZU_TESTS_STDOUT_CAPTURE_H

#include <string>
#include <vector>

namespace zu_test {

// Everything in the file open at fd, from its first byte, NUL bytes included.
std::string file_contents(int fd);

class StdoutCapture {
 public:
  StdoutCapture();   // from now on, file descriptor 1 goes to a private file
  ~StdoutCapture();  // restores file descriptor 1
  StdoutCapture(const StdoutCapture &) = delete;
  StdoutCapture &operator=(const StdoutCapture &) = delete;

  std::string bytes() const;      // everything written so far, NUL bytes included
  int write_calls() const;        // write(2) calls on file descriptor 1 so far
  int multi_byte_writes() const;  // those of them that asked for other than one byte
  static long calls_so_far();     // write_calls() of the capture running now, or 0
};

// Counts the write(2) calls on one file descriptor from construction to destruction, and
// can make them short; one counter at a time, beside any capture of file descriptor 1.
class WriteCounter {
 public:
  explicit WriteCounter(int fd);
  ~WriteCounter();
  WriteCounter(const WriteCounter &) = delete;
  WriteCounter &operator=(const WriteCounter &) = delete;

  // From now on each write(2) on the descriptor takes at most bytes of what it is asked to
  // write, as a socket or a terminal may; with 0 it takes nothing and reports no error.
  void take_at_most(size_t bytes);
  // From now on the writes on the descriptor go no further than this seam, which stores
  // their bytes in room, the first size of them, and takes what each asks to write (as a
  // file would, within take_at_most): no file need be open at the descriptor, and no
  // system call is made. For the many calls of a fuzzer, which a write(2) a byte slows.
  void keep_in(char *room, size_t size);
  size_t kept_bytes() const;  // the bytes the seam has taken, beyond its room's size too

  int write_calls() const;
  int multi_byte_writes() const;  // those of them that asked for other than one byte
  int short_writes() const;        // those that took fewer bytes than they asked to write
  int interrupted_writes() const;  // those that failed with EINTR
  std::vector<size_t> sizes() const;  // the bytes each asked to write, the first 256 of them
};

// What a call writes to file descriptor 1, and how.
struct Written {
  std::string bytes;
  int write_calls;
  int multi_byte_writes;
};

template <typename F>
Written capture_stdout(F &&call) {
  StdoutCapture capture;
  call();
  return {capture.bytes(), capture.write_calls(), capture.multi_byte_writes()};
}

}  // namespace zu_test

#endif
