// SPDX-License-Identifier: MIT
// A program that a test starts as its child, with its standard output, and on request
// its standard error, on pipes. Every wait is bounded by kPatience.
#ifndef ZU_TESTS_CHILD_PROCESS_H
#define ZU_TESTS_CHILD_PROCESS_H

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zu_test {

// Generous: the machines are shared and noisy, and a sanitized program starts slowly.
inline constexpr std::chrono::seconds kPatience{30};

class Child {
 public:
  // Starts argv[0] with the arguments argv[1...], and with the test's environment, in
  // which every "NAME=value" of settings replaces its variable. The child ends with the
  // test process at the latest: the kernel kills it then.
  explicit Child(const std::vector<std::string> &argv,
                 const std::vector<std::string> &settings = {}, bool capture_stderr = false);
  ~Child();  // kills and reaps the child if it is still running
  Child(const Child &) = delete;
  Child &operator=(const Child &) = delete;

  pid_t pid() const {
    return pid_;
  }
  const std::string &out() const {
    return out_;
  }
  const std::string &err() const {
    return err_;
  }

  // Reads standard output until done(out()) holds, asking again at least every 50 ms:
  // false when the output ends or kPatience passes first.
  bool read_until(const std::function<bool(const std::string &)> &done);
  // Sends sig to this child, never to any other process.
  void signal(int sig);
  // Whether the child has not ended yet.
  bool running();
  // Reads both streams to their end and reaps the child: its wait status, or none when
  // it has not ended within kPatience.
  std::optional<int> wait();

 private:
  // Reads what the pipes hold, waiting for something to come until the time given.
  void read_some(std::chrono::steady_clock::time_point until);

  pid_t pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::string out_;
  std::string err_;
  std::optional<int> status_;
};

// Whether the process pid has handlers installed for both SIGUSR1 and SIGUSR2, by its
// caught-signal mask in /proc.
bool catches_sigusr1_and_sigusr2(pid_t pid);

}  // namespace zu_test

#endif
