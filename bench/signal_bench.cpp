// SPDX-License-Identifier: MIT
// Figure 3: the signal path. A server of this build tree runs with its output on a pipe;
// each exchange starts one sender (the client, or the system's kill command) and waits
// for the server's line.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {

constexpr char kServerPath[] = ZU_PROGRAM_DIR "/server";
constexpr char kClientPath[] = ZU_PROGRAM_DIR "/client";
constexpr char kLine[] = "SIGUSR1 10\n";
// Generous: the machine may be busy, and a lost line must fail, not hang.
constexpr int kTimeoutMs = 10000;

// Reads exactly count bytes from fd; false on a time-out or the end of the output.
bool read_bytes(int fd, size_t count, std::string *bytes) {
  bytes->clear();
  char chunk[256];
  while (bytes->size() < count) {
    pollfd ready = {fd, POLLIN, 0};
    if (poll(&ready, 1, kTimeoutMs) != 1) return false;
    const size_t wanted =
        count - bytes->size() < sizeof chunk ? count - bytes->size() : sizeof chunk;
    const ssize_t n = read(fd, chunk, wanted);
    if (n <= 0) return false;
    bytes->append(chunk, static_cast<size_t>(n));
  }
  return true;
}

pid_t spawn(const char *path, char *const argv[], int stdout_fd, bool search_path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, stdout_fd, STDOUT_FILENO);
  pid_t pid = -1;
  const int error = search_path ? posix_spawnp(&pid, path, &actions, nullptr, argv, environ)
                                : posix_spawn(&pid, path, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// A running server whose start-up output has been read: from here on, it writes only the
// lines of the signals it gets.
class Server {
 public:
  Server() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    char *const argv[] = {const_cast<char *>(kServerPath), nullptr};
    pid_ = spawn(kServerPath, argv, ends[1], false);
    close(ends[1]);
    output_ = ends[0];
    // The PID line, 'c 99' and the bit demonstration's 105 bytes.
    const std::string pid_line = std::to_string(pid_) + "\n";
    std::string bytes;
    ready_ = pid_ > 0 && read_bytes(output_, pid_line.size() + 5 + 105, &bytes) &&
             bytes.compare(0, pid_line.size(), pid_line) == 0;
  }
  ~Server() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
  }
  Server(const Server &) = delete;
  Server &operator=(const Server &) = delete;

  bool ready() const {
    return ready_;
  }
  pid_t pid() const {
    return pid_;
  }
  bool await_line() const {
    std::string bytes;
    return read_bytes(output_, sizeof kLine - 1, &bytes) && bytes == kLine;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  bool ready_ = false;
};

enum class Sender { kClient, kKill };

// Starts the sender of one SIGUSR1 to the server; its output goes to /dev/null.
pid_t start_sender(Sender sender, const Server &server, int null_device) {
  std::string pid = std::to_string(server.pid());
  if (sender == Sender::kClient) {
    char *const argv[] = {const_cast<char *>(kClientPath), pid.data(),
                          const_cast<char *>("SIGUSR1"), nullptr};
    return spawn(kClientPath, argv, null_device, false);
  }
  char *const argv[] = {const_cast<char *>("kill"), const_cast<char *>("-USR1"), pid.data(),
                        nullptr};
  return spawn("kill", argv, null_device, true);
}

bool sender_succeeded(pid_t sender) {
  int status = 0;
  return waitpid(sender, &status, 0) == sender && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// 3. From starting the sender to the server's line: the time of each exchange alone.
void latency(benchmark::State &state, Sender sender) {
  const Server server;
  const int null_device = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (!server.ready()) state.SkipWithError("the server did not start: " ZU_PROGRAM_DIR);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = start_sender(sender, server, null_device);
    const bool line = pid > 0 && server.await_line();
    const auto end = std::chrono::steady_clock::now();
    const bool ended = pid > 0 && sender_succeeded(pid);
    if (!line || !ended) {
      state.SkipWithError("no line from the server");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  close(null_device);
}

// 3. Ping-pong: each sender is started once the line of the one before has appeared and
// it has ended; lines per second.
void ping_pong(benchmark::State &state, Sender sender) {
  const Server server;
  const int null_device = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (!server.ready()) state.SkipWithError("the server did not start: " ZU_PROGRAM_DIR);
  for (auto _ : state) {
    const pid_t pid = start_sender(sender, server, null_device);
    const bool line = pid > 0 && server.await_line();
    const bool ended = pid > 0 && sender_succeeded(pid);
    if (!line || !ended) {
      state.SkipWithError("no line from the server");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  close(null_device);
}

BENCHMARK_CAPTURE(latency, client, Sender::kClient)->UseManualTime();
BENCHMARK_CAPTURE(latency, kill, Sender::kKill)->UseManualTime();
BENCHMARK_CAPTURE(ping_pong, client, Sender::kClient)->UseRealTime();
BENCHMARK_CAPTURE(ping_pong, kill, Sender::kKill)->UseRealTime();

}  // namespace
