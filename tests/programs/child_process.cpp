// SPDX-License-Identifier: MIT
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace zu_test {

namespace {

using Clock = std::chrono::steady_clock;

// How often read_until looks at its condition again while no output comes: it may turn
// true through something other than the output.
constexpr std::chrono::milliseconds kRecheck{50};

// The name ends at the first '=', so "A=b=c" gives "A"; a setting with no '=' comes back whole,
// because find then returns npos.
std::string variable_name(const std::string &setting) {
  return setting.substr(0, setting.find('='));
}

// Whole names are compared, so "PATH=/x" displaces an inherited "PATH=/bin" but leaves "PATHS=1"
// alone.
std::vector<std::string> environment_with(const std::vector<std::string> &settings) {
  std::vector<std::string> environment;
  for (char **entry = environ; *entry != nullptr; entry++) {
    bool replaced = false;
    for (const std::string &setting : settings) {
      replaced = replaced || variable_name(*entry) == variable_name(setting);
    }
    if (!replaced) environment.emplace_back(*entry);
  }
  environment.insert(environment.end(), settings.begin(), settings.end());
  return environment;
}

// The pointers lead into the strings' own buffers, so the strings must stay alive and unchanged
// until execve; the closing null is how execve finds the end of the list.
std::vector<char *> pointers_to(std::vector<std::string> &strings) {
  std::vector<char *> pointers;
  for (std::string &s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Between fork and exec: async-signal-safe calls only. The program starts with the
// default action for every signal that the tests send and with no signal blocked,
// whatever the test runner inherited.
[[noreturn]] void become(char *const argv[], char *const envp[], int out_fd, int err_fd,
                         pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // A parent that ended before prctl took effect sends no death signal; the changed parent pid
  // reveals that case.
  if (getppid() != parent) _exit(127);
  struct sigaction default_action = {};
  default_action.sa_handler = SIG_DFL;
  for (int sig : {SIGINT, SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE}) {
    // An ignored signal stays ignored across execve, and so does a blocked one, so both are reset
    // here.
    sigaction(sig, &default_action, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // The copies made by dup2 lack close-on-exec, so they survive execve while the O_CLOEXEC pipe
  // ends close.
  dup2(out_fd, STDOUT_FILENO);
  if (err_fd >= 0) dup2(err_fd, STDERR_FILENO);
  execve(argv[0], argv, envp);
  // Reached only when execve fails; _exit skips the exit handlers and stdio buffers copied from
  // the parent.
  _exit(127);
}

}  // namespace

Child::Child(const std::vector<std::string> &argv, const std::vector<std::string> &settings,
             bool capture_stderr) {
  // Everything that allocates is built before fork, since the child may make only
  // async-signal-safe calls.
  std::vector<std::string> arguments = argv;
  std::vector<std::string> environment = environment_with(settings);
  const std::vector<char *> argv_pointers = pointers_to(arguments);
  const std::vector<char *> envp_pointers = pointers_to(environment);
  int out_pipe[2];
  int err_pipe[2] = {-1, -1};
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || (capture_stderr && pipe2(err_pipe, O_CLOEXEC) != 0)) {
    throw std::runtime_error("pipe2 failed");
  }
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    become(argv_pointers.data(), envp_pointers.data(), out_pipe[1], err_pipe[1], parent);
  }
  // While the parent held a write end open, read would never report end of file and wait() would
  // run into its deadline.
  close(out_pipe[1]);
  out_fd_ = out_pipe[0];
  if (capture_stderr) {
    close(err_pipe[1]);
    err_fd_ = err_pipe[0];
  }
}

Child::~Child() {
  // A recorded status means the child was already reaped and its pid may belong to another
  // process.
  if (!status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_fd_ >= 0) close(out_fd_);
  if (err_fd_ >= 0) close(err_fd_);
}

// Polls once and takes at most one chunk from each ready pipe; under a millisecond left rounds
// down to zero and returns at once.
void Child::read_some(Clock::time_point until) {
  pollfd fds[2];
  int count = 0;
  for (int fd : {out_fd_, err_fd_}) {
    if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
  }
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
  if (count == 0 || left.count() <= 0 || poll(fds, count, static_cast<int>(left.count())) <= 0) {
    return;
  }
  for (int i = 0; i < count; i++) {
    // A hang-up can arrive without POLLIN, so any event leads to a read, whose zero result closes
    // the pipe.
    if (fds[i].revents == 0) continue;
    const bool is_out = fds[i].fd == out_fd_;
    int &fd = is_out ? out_fd_ : err_fd_;
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
      (is_out ? out_ : err_).append(chunk, static_cast<size_t>(n));
    } else {
      close(fd);
      fd = -1;
    }
  }
}

// The condition is tested before the deadline, so output that has already arrived still counts.
// Stderr is drained meanwhile, so a full pipe cannot stall the child.
bool Child::read_until(const std::function<bool(const std::string &)> &done) {
  const auto deadline = Clock::now() + kPatience;
  while (!done(out_)) {
    if (out_fd_ < 0 || Clock::now() >= deadline) return false;
    read_some(std::min(deadline, Clock::now() + kRecheck));
  }
  return true;
}

void Child::signal(int sig) {
  if (!status_) kill(pid_, sig);
}

bool Child::running() {
  if (status_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  // Kept because a reaped child can be waited for only once.
  status_ = status;
  return false;
}

// Both pipes are emptied first, since a child blocked on a full one would never end. The result is
// the raw wait status: exit code 3 reads as 768. On a timeout the child is left unreaped for the
// destructor.
std::optional<int> Child::wait() {
  const auto deadline = Clock::now() + kPatience;
  while (out_fd_ >= 0 || err_fd_ >= 0) {
    if (Clock::now() >= deadline) return std::nullopt;
    read_some(deadline);
  }
  // The pipes close as the child ends; its wait status can come a moment later. Asked
  // often: the signal benchmarks wait here once an exchange, which takes about 1 ms.
  while (running()) {
    if (Clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return status_;
}

bool catches_sigusr1_and_sigusr2(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  // Signal n is bit n - 1 of the mask: with SIGUSR1 as 10 and SIGUSR2 as 12, wanted is 0xa00.
  const unsigned long long wanted = (1ULL << (SIGUSR1 - 1)) | (1ULL << (SIGUSR2 - 1));
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) == 0) {
      return (std::strtoull(line.c_str() + 7, nullptr, 16) & wanted) == wanted;
    }
  }
  return false;
}

}  // namespace zu_test
