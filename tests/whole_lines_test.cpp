// SPDX-License-Identifier: MIT
// zu_writef from eight threads and from a signal handler that interrupts them, all to one
// pipe: a line of up to PIPE_BUF bytes is one write(2), which a pipe never mixes with
// another, so every line arrives whole, and each thread's lines in their order.
#include <gtest/gtest.h>
#include <limits.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "libzu.h"

namespace {

constexpr int kWriters = 8;
constexpr int kLinesEach = 2000;
// Each sent once the one before has been handled, or its writer is done: so many that
// they come all through the writing, and no more, so that the handlers never starve the
// writers they interrupt.
constexpr int kSignals = 1000;
// A letter, six digits of the line's number, a space, the filler and the newline.
constexpr int kFrame = 9;
constexpr char kHandlerLetter = 'S';

// The length of line number seq, newline included: every tenth as long as a write to a
// pipe can be and stay whole, the others spread between the shortest and that.
int length_of_line(int writer, int seq) {
  if (seq % 10 == 0) return PIPE_BUF;
  return kFrame + (seq * 613 + writer * 97) % (PIPE_BUF - kFrame + 1);
}

char letter_of(int writer) { return static_cast<char>('A' + writer); }

// What the handler reads: the pipe, and a filler that ends in a NUL, whose tail of n bytes
// is a string of n bytes, so that the handler's line is a bare %s and a short number.
struct HandlerLines {
  int fd;
  char filler[PIPE_BUF];
  std::atomic<int> next_seq;
  std::atomic<int> handled;
  std::atomic<int> wrong;
};

HandlerLines handler_lines;
static_assert(std::atomic<int>::is_always_lock_free);

void write_a_line(int) {
  const int seq = handler_lines.next_seq.fetch_add(1);
  const int length = length_of_line(kWriters, seq);
  const char *tail = handler_lines.filler + sizeof handler_lines.filler - 1 - (length - kFrame);
  if (zu_writef(handler_lines.fd, "%c%06d %s\n", kHandlerLetter, seq, tail) != length) {
    handler_lines.wrong.fetch_add(1);
  }
  handler_lines.handled.fetch_add(1);
}

// Reads the pipe to its end and checks every line: a writer's letter, its number, its
// length, its filler. The first fault is kept. It allocates nothing while it reads: a
// handler may have interrupted a writer that holds the allocator's lock, and that handler
// waits in its write(2) until the reader makes room.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd), next_seq_(kWriters, 0) {
    chunk_.resize(kChunk);
    pending_.reserve(kChunk + PIPE_BUF);
    handler_seqs_.reserve(kSignals);
  }

  void read_to_the_end() {
    for (;;) {
      const ssize_t n = read(fd_, chunk_.data(), chunk_.size());
      if (n <= 0) break;
      pending_.append(chunk_.data(), static_cast<size_t>(n));
      size_t start = 0;
      for (size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1) {
        check(std::string_view(pending_).substr(start, end + 1 - start));
      }
      pending_.erase(0, start);
    }
    if (!pending_.empty()) fault("a line without its newline at the end", 0);
  }

  std::string first_fault() const { return first_fault_; }
  int lines_of(int writer) const { return next_seq_[static_cast<size_t>(writer)]; }
  const std::vector<int> &handler_seqs() const { return handler_seqs_; }

 private:
  static constexpr size_t kChunk = 1 << 16;

  void check(std::string_view line) {
    if (line.size() < kFrame || line[kFrame - 2] != ' ') return fault("a line cut or mixed", 0);
    const char letter = line[0];
    int seq = 0;
    for (size_t i = 1; i < kFrame - 2; i++) seq = seq * 10 + (line[i] - '0');
    const bool from_handler = letter == kHandlerLetter;
    const int writer = from_handler ? kWriters : letter - 'A';
    if (!from_handler && (writer < 0 || writer >= kWriters)) return fault("no writer's letter", seq);
    if (static_cast<int>(line.size()) != length_of_line(writer, seq)) {
      return fault("a line of another length", seq);
    }
    const char fill = from_handler ? kHandlerLetter : letter;
    if (line.find_first_not_of(fill, kFrame - 1) != line.size() - 1) {
      return fault("a line that holds another's bytes", seq);
    }
    if (from_handler) {
      if (handler_seqs_.size() < handler_seqs_.capacity()) handler_seqs_.push_back(seq);
      return;
    }
    // A thread's lines come in its order.
    int &expected = next_seq_[static_cast<size_t>(writer)];
    if (seq != expected) return fault("a line out of its thread's order", seq);
    expected++;
  }

  void fault(const char *what, int seq) {
    if (first_fault_[0] == '\0') snprintf(first_fault_, sizeof first_fault_, "%s (%d)", what, seq);
  }

  int fd_;
  std::vector<int> next_seq_;
  std::vector<char> chunk_;
  std::string pending_;
  std::vector<int> handler_seqs_;
  char first_fault_[128] = "";
};

TEST(ZuWritef, LinesFromEightThreadsAndASignalHandlerArriveWhole) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  handler_lines.fd = ends[1];
  for (char &c : handler_lines.filler) c = kHandlerLetter;
  handler_lines.filler[sizeof handler_lines.filler - 1] = '\0';
  handler_lines.next_seq = 0;
  handler_lines.handled = 0;
  handler_lines.wrong = 0;
  // Without SA_RESTART: a writer waiting for room in the pipe is interrupted (EINTR).
  struct sigaction action {};
  action.sa_handler = write_a_line;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGUSR2, &action, &previous), 0);

  LineReader reader(ends[0]);
  // No signal before the reader and every writer have started and made their blocks: a
  // handler that interrupts a thread inside the allocator, which may hold its lock, waits
  // in its write(2) for the reader, and the reader must then need nothing of that lock.
  std::atomic<int> started{0};
  std::thread reading([&] {
    started++;
    reader.read_to_the_end();
  });
  std::atomic<int> wrong{0};
  std::atomic<bool> done[kWriters] = {};
  std::vector<std::thread> writers;
  for (int writer = 0; writer < kWriters; writer++) {
    writers.emplace_back([&, writer] {
      const std::string filler(PIPE_BUF, letter_of(writer));
      started++;
      for (int seq = 0; seq < kLinesEach; seq++) {
        const int length = length_of_line(writer, seq);
        if (zu_writef(ends[1], "%c%06d %.*s\n", letter_of(writer), seq, length - kFrame,
                      filler.c_str()) != length) {
          wrong++;
        }
      }
      done[writer] = true;
    });
  }
  while (started.load() < kWriters + 1) sched_yield();
  // The signals go to the writers in turn.
  for (int i = 0; i < kSignals; i++) {
    const int writer = i % kWriters;
    const int handled = handler_lines.handled.load();
    pthread_kill(writers[static_cast<size_t>(writer)].native_handle(), SIGUSR2);
    while (handler_lines.handled.load() == handled && !done[writer].load()) sched_yield();
  }
  for (std::thread &writer : writers) writer.join();
  sigaction(SIGUSR2, &previous, nullptr);
  close(ends[1]);
  reading.join();
  close(ends[0]);

  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(handler_lines.wrong.load(), 0);
  EXPECT_EQ(reader.first_fault(), "");
  for (int writer = 0; writer < kWriters; writer++) {
    EXPECT_EQ(reader.lines_of(writer), kLinesEach) << letter_of(writer);
  }
  // Each line of the handler once, whichever thread it ran on.
  const int handled = handler_lines.next_seq.load();
  EXPECT_GT(handled, 0);
  std::vector<int> seen(static_cast<size_t>(handled), 0);
  for (const int seq : reader.handler_seqs()) {
    if (seq >= 0 && seq < handled) seen[static_cast<size_t>(seq)]++;
  }
  EXPECT_EQ(static_cast<int>(reader.handler_seqs().size()), handled);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), handled);
}

}  // namespace
