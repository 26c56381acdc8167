// SPDX-License-Identifier: MIT
// zu_snprintf and zu_dprintf called from a signal handler that interrupts a flow busy in
// malloc and free: every line exact, and no heap call from the handler, also on an
// alternate signal stack of 16 KiB.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "heap_recorder.h"
#include "libzu.h"
#include "stdout_capture.h"

using zu_test::HandlerHeapCalls;

namespace {

constexpr int kSignals = 4000;
constexpr size_t kAltStackBytes = 16 * 1024;
constexpr unsigned char kPaint = 0xa5;

// What the handler formats: every conversion, flags, stars, and a string of 200 bytes,
// each word well within the bound of a short word.
#define ZU_SIGNAL_LINE                                                                   \
  "%s|%5d|%-10s|%08x|%#lx|%p|%+.3ld|%c|%%|%*d|%-*.*s|%u\n", kLongText, -42, "server", \
      0xbeefu, 0xcafeUL, reinterpret_cast<void *>(0x1234), 7L, 'z', 6, 99, 12, 3, "abcdef", 4000000000u

const std::string kLongTextString(200, 't');
const char *kLongText = kLongTextString.c_str();

struct Run {
  char expected[512];
  int expected_length;
  int fd;
  std::atomic<int> handled;
  std::atomic<int> wrong;
};

Run run;

void handler(int) {
  HandlerHeapCalls::enter();
  char line[512];
  const int stored = zu_snprintf(line, sizeof line, ZU_SIGNAL_LINE);
  if (stored != run.expected_length ||
      memcmp(line, run.expected, static_cast<size_t>(run.expected_length) + 1) != 0) {
    run.wrong.fetch_add(1);
  }
  if (zu_dprintf(run.fd, ZU_SIGNAL_LINE) != run.expected_length) run.wrong.fetch_add(1);
  HandlerHeapCalls::leave();
  run.handled.fetch_add(1);
}

// kSignals signals to this thread, each sent when the one before has been handled, while
// this thread allocates and frees blocks of changing sizes.
void signal_while_allocating() {
  const pthread_t target = pthread_self();
  std::atomic<bool> done{false};
  std::thread sender([&] {
    for (int i = 0; i < kSignals; i++) {
      pthread_kill(target, SIGUSR1);
      while (run.handled.load() <= i) sched_yield();
    }
    done.store(true);
  });
  for (size_t size = 1; !done.load(); size = size % 4000 + 17) {
    auto *block = static_cast<volatile char *>(malloc(size));
    block[0] = 1;
    free(const_cast<char *>(block));
    // Now and then a system call: under valgrind a signal reaches a thread only there.
    if (size % 64 == 1) sched_yield();
  }
  sender.join();
}

// The bytes at memory as they are now, read through /proc/self/mem: a memory checker takes
// a stack below its stack pointer for unaddressable, the paint left by a handler included.
std::string read_back(const void *memory, size_t size) {
  std::string bytes(size, '\0');
  const int fd = open("/proc/self/mem", O_RDONLY);
  if (fd < 0) return {};
  const ssize_t n = pread(fd, bytes.data(), size, static_cast<off_t>(reinterpret_cast<uintptr_t>(memory)));
  close(fd);
  bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return bytes;
}

class ZuPrintfInASignalHandler : public testing::Test {
 protected:
  void SetUp() override {
    memset(run.expected, 0, sizeof run.expected);
    run.expected_length = zu_snprintf(run.expected, sizeof run.expected, ZU_SIGNAL_LINE);
    ASSERT_GT(run.expected_length, 200);
    run.fd = memfd_create("zu_signal", 0);
    ASSERT_GE(run.fd, 0);
    run.handled = 0;
    run.wrong = 0;
  }

  void TearDown() override { close(run.fd); }

  // Installs the handler (on the alternate stack when asked), signals, and checks.
  void signal_and_check(int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART | flags;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    const int heap_calls_before = HandlerHeapCalls::count();
    signal_while_allocating();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(run.handled.load(), kSignals);
    EXPECT_EQ(run.wrong.load(), 0);
    EXPECT_EQ(HandlerHeapCalls::count(), heap_calls_before);
    const std::string written = zu_test::file_contents(run.fd);
    const std::string line(run.expected, static_cast<size_t>(run.expected_length));
    ASSERT_EQ(written.size(), line.size() * kSignals);
    for (size_t at = 0; at < written.size(); at += line.size()) {
      ASSERT_EQ(written.compare(at, line.size(), line), 0) << "line " << at / line.size();
    }
  }
};

TEST_F(ZuPrintfInASignalHandler, FormatsEveryLineExactlyAndTouchesNoHeap) {
  signal_and_check(0);
}

// The stack is painted before, and what the handler left unpainted is its high-water mark,
// the kernel's signal frame included.
TEST_F(ZuPrintfInASignalHandler, RunsOnAnAlternateStackOf16KiB) {
  void *memory = mmap(nullptr, kAltStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                      -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  memset(memory, kPaint, kAltStackBytes);
  stack_t stack{};
  stack.ss_sp = memory;
  stack.ss_size = kAltStackBytes;
  stack_t previous{};
  ASSERT_EQ(sigaltstack(&stack, &previous), 0);
  signal_and_check(SA_ONSTACK);
  sigaltstack(&previous, nullptr);
  const std::string after = read_back(memory, kAltStackBytes);
  ASSERT_EQ(after.size(), kAltStackBytes);
  size_t untouched = 0;
  while (untouched < after.size() && static_cast<unsigned char>(after[untouched]) == kPaint) {
    untouched++;
  }
  const size_t used = kAltStackBytes - untouched;
  RecordProperty("alternate_stack_bytes_used", static_cast<int>(used));
  // The kernel's frame, the handler's own line and the call: a quarter of the stack to spare.
  EXPECT_LE(used, kAltStackBytes * 3 / 4);
  munmap(memory, kAltStackBytes);
}

}  // namespace
