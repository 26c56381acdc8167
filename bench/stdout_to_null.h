// SPDX-License-Identifier: MIT
// File descriptor 1 goes to /dev/null while one of these lives.
#ifndef ZU_BENCH_STDOUT_TO_NULL_H
#define ZU_BENCH_STDOUT_TO_NULL_H

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace zu_bench {

class StdoutToNull {
 public:
  StdoutToNull() : saved_(dup(STDOUT_FILENO)) {
    // Nothing of the benchmark's own report may be flushed into /dev/null.
    fflush(stdout);
    const int null_device = open("/dev/null", O_WRONLY);
    dup2(null_device, STDOUT_FILENO);
    close(null_device);
  }
  ~StdoutToNull() {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  StdoutToNull(const StdoutToNull &) = delete;
  StdoutToNull &operator=(const StdoutToNull &) = delete;

 private:
  int saved_;
};

}  // namespace zu_bench

#endif
