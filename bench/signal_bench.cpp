// SPDX-License-Identifier: MIT
// Figure 6: the signal path. A server of this build tree runs with its output on a pipe;
// each exchange starts one sender (the client, or the system's kill command) and waits
// for the server's line.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "child_process.h"
#include "program_output.h"

namespace {

constexpr char kServerPath[] = ZU_PROGRAM_DIR "/server";
constexpr char kClientPath[] = ZU_PROGRAM_DIR "/client";

// A running server whose start-up text has been read: from here on, it writes only the
// lines of the signals it gets.
class Server {
 public:
  Server() : child_(std::vector<std::string>{kServerPath}) {
    const std::string startup = zu_test::startup_text(child_.pid());
    ready_ = child_.read_until([&](const std::string &out) {
      return out.size() >= startup.size();
    }) && child_.out() == startup;
    expected_ = startup.size();
  }

  bool ready() const {
    return ready_;
  }
  pid_t pid() const {
    return child_.pid();
  }
  // Waits for the line of one more SIGUSR1.
  bool await_line() {
    expected_ += zu_test::kSigusr1Line.size();
    return child_.read_until([&](const std::string &out) { return out.size() >= expected_; }) &&
           child_.out().compare(expected_ - zu_test::kSigusr1Line.size(), std::string::npos,
                                zu_test::kSigusr1Line) == 0;
  }

 private:
  zu_test::Child child_;
  size_t expected_ = 0;
  bool ready_ = false;
};

enum class Sender { kClient, kKill };

// A sender of one SIGUSR1 to the server, started.
zu_test::Child start_sender(Sender sender, const Server &server) {
  const std::string pid = std::to_string(server.pid());
  if (sender == Sender::kClient) return zu_test::Child({kClientPath, pid, "SIGUSR1"});
  return zu_test::Child({ZU_KILL_PATH, "-USR1", pid});
}

bool succeeded(zu_test::Child &sender) {
  const auto status = sender.wait();
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// 6a. From starting the sender to the server's line: the time of each exchange alone.
void latency(benchmark::State &state, Sender sender) {
  Server server;
  if (!server.ready()) state.SkipWithError("the server did not start: " ZU_PROGRAM_DIR);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    zu_test::Child child = start_sender(sender, server);
    const bool line = server.await_line();
    const auto end = std::chrono::steady_clock::now();
    if (!line || !succeeded(child)) {
      state.SkipWithError("no line from the server");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

// 6b. Ping-pong: each sender is started once the line of the one before has appeared and
// it has ended; lines per second.
void ping_pong(benchmark::State &state, Sender sender) {
  Server server;
  if (!server.ready()) state.SkipWithError("the server did not start: " ZU_PROGRAM_DIR);
  for (auto _ : state) {
    zu_test::Child child = start_sender(sender, server);
    if (!server.await_line() || !succeeded(child)) {
      state.SkipWithError("no line from the server");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(latency, client, Sender::kClient)->UseManualTime();
BENCHMARK_CAPTURE(latency, kill, Sender::kKill)->UseManualTime();
BENCHMARK_CAPTURE(ping_pong, client, Sender::kClient)->UseRealTime();
BENCHMARK_CAPTURE(ping_pong, kill, Sender::kKill)->UseRealTime();

}  // namespace
