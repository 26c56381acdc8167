// SPDX-License-Identifier: MIT
// The real client, run with a kill(2) shim preloaded: the shim records every kill call
// and lets through only the one aimed at the process the test names, so that no process
// the test did not start can be signalled, whatever the client does.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "program_output.h"

using zu_test::Child;
using zu_test::kSigusr1Line;
using zu_test::kSigusr2Line;
using zu_test::startup_text;

namespace {

const std::string kUsage = "usage: ./client [server pid] [message]\n";
// No process has this PID: the kernel keeps PIDs far below it.
const std::string kPidOfNoProcess = "2147483647";

struct KillCall {
  int pid;
  int sig;
  bool operator==(const KillCall &) const = default;
};

struct ClientRun {
  std::optional<int> status;
  std::string out;
  std::string err;
  std::vector<KillCall> kills;
};

class Client : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "zu_client_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    log_ = directory_ + "/kills";
  }
  void TearDown() override {
    std::remove(log_.c_str());
    rmdir(directory_.c_str());
  }

  // Runs the client with these arguments; the shim passes on only a kill aimed at
  // forward_pid (none when it is empty).
  ClientRun run(const std::vector<std::string> &arguments, const std::string &forward_pid = "") {
    std::remove(log_.c_str());
    std::vector<std::string> argv = {ZU_CLIENT_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Child client(argv, shim_settings(forward_pid), true);
    ClientRun result;
    result.status = client.wait();
    result.out = client.out();
    result.err = client.err();
    std::ifstream log(log_);
    for (KillCall call; log >> call.pid >> call.sig;) result.kills.push_back(call);
    return result;
  }

 private:
  std::vector<std::string> shim_settings(const std::string &forward_pid) const {
    // The shim has no sanitizer runtime and comes ahead of the sanitized client's, which
    // would otherwise refuse to start; the setting means nothing to an unsanitized client.
    const char *asan_options = getenv("ASAN_OPTIONS");
    const std::string asan = asan_options != nullptr ? std::string(asan_options) + ":" : "";
    return {"LD_PRELOAD=" ZU_KILL_SHIM_PATH, "ZU_KILL_LOG=" + log_,
            "ZU_KILL_FORWARD=" + forward_pid, "ASAN_OPTIONS=" + asan + "verify_asan_link_order=0"};
  }

  std::string directory_;
  std::string log_;
};

bool exited_with(const std::optional<int> &status, int code) {
  return status.has_value() && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

// A refusal or a failure: status 1, this one line on standard error, nothing on standard
// output.
void expect_failure(const ClientRun &client, const std::string &line, const std::string &what) {
  EXPECT_TRUE(exited_with(client.status, 1)) << what;
  EXPECT_EQ(client.err, line + "\n") << what;
  EXPECT_EQ(client.out, "") << what;
}

TEST_F(Client, PrintsItsUsageForAWrongArgumentCount) {
  const std::vector<std::vector<std::string>> argument_lists = {
      {}, {"4711"}, {"4711", "SIGUSR1", "SIGUSR2"}};
  for (const auto &arguments : argument_lists) {
    const ClientRun client = run(arguments);
    EXPECT_TRUE(exited_with(client.status, 0)) << arguments.size() << " arguments";
    EXPECT_EQ(client.out, kUsage);
    EXPECT_EQ(client.err, "");
    EXPECT_TRUE(client.kills.empty());
  }
}

TEST_F(Client, SignalsTheRealServer) {
  Child server({ZU_SERVER_PATH});
  std::string expected = startup_text(server.pid());
  ASSERT_TRUE(server.read_until([&](auto &out) { return out.size() >= expected.size(); }));
  const std::string pid = std::to_string(server.pid());
  struct Case {
    std::string pid_text;
    std::string word;
    int sig;
    std::string line;
  };
  const Case cases[] = {
      {pid, "SIGUSR1", SIGUSR1, kSigusr1Line},
      {pid, "SIGUSR2", SIGUSR2, kSigusr2Line},
      // White space, one sign, leading zeros and trailing text, all read as zu_atoi does.
      {" +" + pid + "xyz", "SIGUSR1", SIGUSR1, kSigusr1Line},
      {"\t\n\v\f\r000" + pid + " 1", "SIGUSR2", SIGUSR2, kSigusr2Line},
  };
  for (const Case &c : cases) {
    const ClientRun client = run({c.pid_text, c.word}, pid);
    EXPECT_TRUE(exited_with(client.status, 0)) << "'" << c.pid_text << "' " << c.word;
    EXPECT_EQ(client.out, "");
    EXPECT_EQ(client.err, "");
    EXPECT_EQ(client.kills, (std::vector<KillCall>{{server.pid(), c.sig}}));
    expected += c.line;
    EXPECT_TRUE(server.read_until([&](auto &out) { return out.size() >= expected.size(); }));
    EXPECT_EQ(server.out(), expected);
  }
}

TEST_F(Client, RefusesAPidOutsideOneToTheLargestInt) {
  const std::string pid_texts[] = {
      // No number, zero, or a negative number.
      "abc", "", "   ", "+", "-", "+-5", "0", "-0", "000", "-1", "-4711", "-2147483648",
      // Beyond the largest int; zu_atoi wraps them to -2147483648, 1, 1, 4711, 1,
      // -2147483648, -1 (beyond 64 bits) and 0. The white space in front must not hide
      // the second from the range test, or process 1 would be signalled.
      "2147483648", "4294967297", " 4294967297", "4294972007", "-4294967295", "02147483648",
      "99999999999999999999", "-99999999999999999999"};
  for (const std::string &pid_text : pid_texts) {
    const ClientRun client = run({pid_text, "SIGUSR1"});
    expect_failure(client, "client: invalid server pid: '" + pid_text + "'", pid_text);
    EXPECT_TRUE(client.kills.empty()) << "'" << pid_text << "'";
  }
}

TEST_F(Client, RefusesAWordOtherThanSigusr1AndSigusr2) {
  for (const std::string word : {"sigusr1", "SIGUSR", "SIGUSR1x", "SIGUSR1 ", "", "SIGUSR3"}) {
    const ClientRun client = run({"4711", word});
    expect_failure(client, "client: unknown message: '" + word + "' (expected SIGUSR1 or SIGUSR2)",
                   word);
    EXPECT_TRUE(client.kills.empty()) << "'" << word << "'";
  }
}

TEST_F(Client, NamesThePidFirstWhenBothArgumentsAreBad) {
  const ClientRun client = run({"-1", "sigusr1"});
  expect_failure(client, "client: invalid server pid: '-1'", "-1 sigusr1");
  EXPECT_TRUE(client.kills.empty());
}

TEST_F(Client, ReportsAKillThatFails) {
  // The largest accepted PID reaches kill(2), which finds no process of that number.
  const std::string pid_texts[] = {kPidOfNoProcess, " +0002147483647"};
  for (const std::string &pid_text : pid_texts) {
    const ClientRun client = run({pid_text, "SIGUSR2"}, kPidOfNoProcess);
    expect_failure(client, "client: cannot signal 2147483647: No such process", pid_text);
    EXPECT_EQ(client.kills, (std::vector<KillCall>{{2147483647, SIGUSR2}}));
  }
}

}  // namespace
