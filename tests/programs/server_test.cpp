// SPDX-License-Identifier: MIT
// The real server, started as a child with its standard output on a pipe.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "program_output.h"

using zu_test::Child;
using zu_test::kDemonstration;
using zu_test::kSigusr1Line;
using zu_test::kSigusr2Line;
using zu_test::startup_text;

namespace {

// Takes the complete handler lines out of the output as it grows. A line is complete when
// its last byte arrives, and a line that stands inside another (a SIGUSR2 line inside a
// SIGUSR1 line, or the other way round) is complete first, so the innermost ones go first.
class HandlerLineFilter {
 public:
  void take_in(const std::string &out) {
    for (; taken_ < out.size(); taken_++) {
      rest_ += out[taken_];
      if (rest_.ends_with(kSigusr1Line)) {
        rest_.resize(rest_.size() - kSigusr1Line.size());
        sigusr1_lines_++;
      } else if (rest_.ends_with(kSigusr2Line)) {
        rest_.resize(rest_.size() - kSigusr2Line.size());
        sigusr2_lines_++;
      }
    }
  }
  const std::string &rest() const {
    return rest_;
  }
  int sigusr1_lines() const {
    return sigusr1_lines_;
  }
  int sigusr2_lines() const {
    return sigusr2_lines_;
  }

 private:
  size_t taken_ = 0;
  std::string rest_;
  int sigusr1_lines_ = 0;
  int sigusr2_lines_ = 0;
};

bool has_size(const std::string &out, size_t size) {
  return out.size() >= size;
}

std::string last_line(const std::string &out) {
  const std::string text = out.ends_with('\n') ? out.substr(0, out.size() - 1) : out;
  return text.substr(text.rfind('\n') + 1);
}

// Reads the server's start-up text, then sends it each signal in turn, each once the line
// of the previous one has appeared.
void signal_after_each_line(Child &server, const std::vector<int> &signals) {
  size_t expected_size = startup_text(server.pid()).size();
  ASSERT_TRUE(server.read_until([&](auto &out) { return has_size(out, expected_size); }))
      << server.out();
  for (int sig : signals) {
    server.signal(sig);
    expected_size += kSigusr1Line.size();
    ASSERT_TRUE(server.read_until([&](auto &out) { return has_size(out, expected_size); }))
        << server.out();
  }
}

TEST(Server, WritesItsStartUpTextThenOneLinePerSignal) {
  ASSERT_EQ(kDemonstration.size(), 105u);
  const std::vector<std::vector<std::string>> argument_lists = {
      {ZU_SERVER_PATH}, {ZU_SERVER_PATH, "SIGUSR1", "-1", "--help", ""}};
  for (const auto &arguments : argument_lists) {
    Child server(arguments);
    signal_after_each_line(server, {SIGUSR1});
    EXPECT_EQ(server.out(), startup_text(server.pid()) + kSigusr1Line)
        << arguments.size() - 1 << " arguments";
    EXPECT_EQ(last_line(server.out()), "1SIGUSR1 10");
  }
}

TEST(Server, KeepsItsHandlersForEverySignal) {
  Child server({ZU_SERVER_PATH});
  signal_after_each_line(server, std::vector<int>(10, SIGUSR1));
  std::string lines;
  for (int i = 0; i < 10; i++) lines += kSigusr1Line;
  EXPECT_EQ(server.out(), startup_text(server.pid()) + lines);
  EXPECT_TRUE(server.running());
}

TEST(Server, ServesSigusr1ThenSigusr2InOrder) {
  Child server({ZU_SERVER_PATH});
  signal_after_each_line(server, {SIGUSR1, SIGUSR2});
  EXPECT_EQ(server.out(), startup_text(server.pid()) + kSigusr1Line + kSigusr2Line);
}

TEST(Server, EndsOnSigintAndSigtermWithNoFurtherOutput) {
  for (int sig : {SIGINT, SIGTERM}) {
    Child server({ZU_SERVER_PATH});
    signal_after_each_line(server, {});
    server.signal(sig);
    const auto status = server.wait();
    ASSERT_TRUE(status.has_value()) << "the server did not end on signal " << sig;
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << "status " << *status;
    EXPECT_EQ(server.out(), startup_text(server.pid()));
  }
}

TEST(Server, ServesASignalSentAsSoonAsItsPidLineIsComplete) {
  Child server({ZU_SERVER_PATH});
  ASSERT_TRUE(server.read_until([](auto &out) { return out.find('\n') != std::string::npos; }));
  server.signal(SIGUSR2);
  HandlerLineFilter filter;
  EXPECT_TRUE(server.read_until([&](auto &out) {
    filter.take_in(out);
    return filter.rest() == startup_text(server.pid()) && filter.sigusr2_lines() == 1;
  })) << server.out();
  EXPECT_TRUE(server.running());
}

TEST(Server, SurvivesAFloodOfSignalsFromTheMomentItsHandlersAreInstalled) {
  constexpr int kSenders = 4;
  constexpr int kSignalsPerSender = 1000;
  Child server({ZU_SERVER_PATH});
  const auto deadline = std::chrono::steady_clock::now() + zu_test::kPatience;
  while (!zu_test::catches_sigusr1_and_sigusr2(server.pid())) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no handlers installed";
    std::this_thread::yield();
  }

  // Each sender alternates the two signals, for a bounded count and a bounded time. The
  // server is the test's own child and is reaped only at the end, so its PID cannot pass
  // to another process meanwhile.
  std::atomic<int> senders_left = kSenders;
  std::atomic<int> sent[2] = {0, 0};
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; s++) {
    senders.emplace_back([&, s] {
      for (int i = 0; i < kSignalsPerSender && std::chrono::steady_clock::now() < deadline; i++) {
        const int kind = (s + i) % 2;
        kill(server.pid(), kind == 0 ? SIGUSR1 : SIGUSR2);
        sent[kind]++;
      }
      senders_left--;
    });
  }
  HandlerLineFilter filter;
  const std::string startup = startup_text(server.pid());
  const bool settled = server.read_until([&](auto &out) {
    filter.take_in(out);
    // A signal still pending is served once the server runs, so both kinds show.
    return senders_left == 0 && filter.rest() == startup && filter.sigusr1_lines() > 0 &&
           filter.sigusr2_lines() > 0;
  });
  for (std::thread &sender : senders) sender.join();
  ASSERT_TRUE(settled) << "left after the handler lines: '" << filter.rest() << "', "
                       << filter.sigusr1_lines() << " SIGUSR1 and " << filter.sigusr2_lines()
                       << " SIGUSR2 lines";
  ASSERT_TRUE(server.running());
  // Signals of one kind merge while one is pending: never more lines than signals.
  EXPECT_LE(filter.sigusr1_lines(), sent[0]);
  EXPECT_LE(filter.sigusr2_lines(), sent[1]);

  const int sigusr2_lines = filter.sigusr2_lines();
  server.signal(SIGUSR2);
  EXPECT_TRUE(server.read_until([&](auto &out) {
    filter.take_in(out);
    return filter.sigusr2_lines() > sigusr2_lines && filter.rest() == startup;
  })) << "no line for a signal after the flood";
}

}  // namespace
