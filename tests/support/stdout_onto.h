// SPDX-License-Identifier: MIT
// Points file descriptor 1 elsewhere while one of these lives: at another open file, at
// none, or at /dev/null. Header-only, so that the benchmarks, which do not link the test
// support's wrappers, use it too.
#ifndef ZU_TESTS_STDOUT_ONTO_H
#define ZU_TESTS_STDOUT_ONTO_H

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace zu_test {

// File descriptor 1 is a copy of fd until destruction; closed when fd is -1.
class StdoutOnto {
 public:
  explicit StdoutOnto(int fd) : saved_(dup(STDOUT_FILENO)) {
    // Nothing buffered for the old file may be flushed into the new one.
    fflush(stdout);
    if (fd < 0) {
      close(STDOUT_FILENO);
    } else {
      dup2(fd, STDOUT_FILENO);
    }
  }
  ~StdoutOnto() {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  StdoutOnto(const StdoutOnto &) = delete;
  StdoutOnto &operator=(const StdoutOnto &) = delete;

 private:
  int saved_;
};

// File descriptor 1 goes to /dev/null until destruction.
class StdoutToNull {
 public:
  StdoutToNull() : null_device_(open("/dev/null", O_WRONLY)), onto_(null_device_) {
    close(null_device_);
  }

 private:
  int null_device_;
  StdoutOnto onto_;
};

}  // namespace zu_test

#endif
