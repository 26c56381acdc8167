// SPDX-License-Identifier: MIT
// The server looks at no result: when its standard output is closed, a full device or a
// full pipe, it goes on serving signals, and once the pipe has room its lines arrive again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>

#include "child_process.h"
#include "program_output.h"

extern char **environ;

namespace {

// The server, started with file descriptor 1 closed or on out_fd, with the default action
// for every signal and none blocked; killed and reaped at the end if it is still running.
class Server {
 public:
  explicit Server(int out_fd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out_fd < 0) {
      posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    } else {
      posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    char path[] = ZU_SERVER_PATH;
    char *argv[] = {path, nullptr};
    EXPECT_EQ(posix_spawn(&pid_, path, &actions, &attributes, argv, environ), 0);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Server() {
    if (!reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Server(const Server &) = delete;
  Server &operator=(const Server &) = delete;

  pid_t pid() const {
    return pid_;
  }
  // A server that has ended is reaped here, so that its pid is never signalled again.
  bool running() {
    if (reaped_) return false;
    if (waitpid(pid_, nullptr, WNOHANG) == 0) return true;
    reaped_ = true;
    return false;
  }
  // Ends it with sig: its wait status, or none when it has not ended within the patience.
  std::optional<int> end_with(int sig) {
    kill(pid_, sig);
    const auto deadline = std::chrono::steady_clock::now() + zu_test::kPatience;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    reaped_ = true;
    return status;
  }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

// Whether the process has a signal waiting to be served, by its pending masks in /proc.
bool has_pending_signals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) {
      if (std::stoull(line.substr(7), nullptr, 16) != 0) return true;
    }
  }
  return false;
}

template <typename Done>
bool wait_for(const Done &done) {
  const auto deadline = std::chrono::steady_clock::now() + zu_test::kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Sends each signal once the one before has been served: the server stays alive and keeps
// its handlers, whatever its writes do.
void expect_serves(Server &server, std::initializer_list<int> signals) {
  ASSERT_TRUE(wait_for([&] { return zu_test::catches_sigusr1_and_sigusr2(server.pid()); }));
  for (const int sig : signals) {
    kill(server.pid(), sig);
    ASSERT_TRUE(wait_for([&] { return !has_pending_signals(server.pid()); })) << "signal " << sig;
  }
  EXPECT_TRUE(server.running());
  EXPECT_TRUE(zu_test::catches_sigusr1_and_sigusr2(server.pid()));
}

void expect_ends_on_sigterm(Server &server) {
  const std::optional<int> status = server.end_with(SIGTERM);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << "status " << *status;
}

TEST(ServerOutputFailure, GoesOnServingWithItsStandardOutputClosedOrOnAFullDevice) {
  const int full_device = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full_device, 0);
  for (const int out_fd : {-1, full_device}) {
    Server server(out_fd);
    expect_serves(server, {SIGUSR1, SIGUSR2, SIGUSR1, SIGUSR2});
    expect_ends_on_sigterm(server);
  }
  close(full_device);
}

TEST(ServerOutputFailure, WritesItsLinesAgainOnceAFullPipeHasRoom) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
  const int capacity = fcntl(ends[1], F_SETPIPE_SZ, 4096);
  ASSERT_GT(capacity, 0);
  const std::string filler(static_cast<size_t>(capacity), 'f');
  ASSERT_EQ(write(ends[1], filler.data(), filler.size()), capacity);
  Server server(ends[1]);
  close(ends[1]);
  // Only SIGUSR1 while the pipe is full, so that a SIGUSR2 line can only be the one below.
  expect_serves(server, {SIGUSR1, SIGUSR1, SIGUSR1});

  // The start-up text may still be on its way, and the pipe is read as it comes: the line
  // of a signal sent now lands whole somewhere in what arrives.
  std::string arrived;
  char chunk[4096];
  const auto read_some = [&] {
    const ssize_t n = read(ends[0], chunk, sizeof chunk);
    if (n > 0) arrived.append(chunk, static_cast<size_t>(n));
  };
  ASSERT_TRUE(wait_for([&] {
    read_some();
    return arrived.size() >= filler.size();
  }));
  EXPECT_EQ(arrived.substr(0, filler.size()), filler);
  kill(server.pid(), SIGUSR2);
  EXPECT_TRUE(wait_for([&] {
    read_some();
    return arrived.find(zu_test::kSigusr2Line, filler.size()) != std::string::npos;
  })) << arrived.substr(filler.size());
  expect_ends_on_sigterm(server);
  close(ends[0]);
}

}  // namespace
