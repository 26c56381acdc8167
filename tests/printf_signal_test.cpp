// SPDX-License-Identifier: MIT
// zu_snprintf, zu_dprintf and zu_writef called from a signal handler that interrupts a flow
// busy in malloc and free: every line exact, and no heap call from the handler, also for
// long words and on an alternate signal stack of 16 KiB.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdarg.h>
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
// The handler of every eighth signal makes the long line too: through zu_dprintf, a write(2)
// a byte, it costs some 3,600 system calls.
constexpr int kLongLineEvery = 8;
constexpr size_t kAltStackBytes = 16 * 1024;
constexpr unsigned char kPaint = 0xa5;
// What the handler must leave of that stack untouched: a quarter; 2 KiB under
// AddressSanitizer, whose build leaves its frames unoptimised and puts redzones between
// their arrays, some 3 KiB more.
#if defined(__SANITIZE_ADDRESS__)
#define ZU_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZU_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef ZU_ADDRESS_SANITIZER
constexpr size_t kStackToSpare = 2 * 1024;
#else
constexpr size_t kStackToSpare = kAltStackBytes / 4;
#endif

// What the handler formats: every conversion, flags, stars, and a string of 200 bytes,
// each word well within the bound of a short word.
#define ZU_SIGNAL_LINE                                                                   \
  "%s|%5d|%-10s|%08x|%#lx|%p|%+.3ld|%c|%%|%*d|%-*.*s|%u\n", kLongText, -42, "server", \
      0xbeefu, 0xcafeUL, reinterpret_cast<void *>(0x1234), 7L, 'z', 6, 99, 12, 3, "abcdef", 4000000000u

// Long words, each far beyond that bound: a width of 1,000, a %s of 2 KB and a precision
// of 600. The line stays within one buffer of zu_writef.
#define ZU_LONG_SIGNAL_LINE "%1000d|%-10s|%.600x\n", -42, kTwoKilobytes, 0xbeefu

const std::string kLongTextString(200, 't');
const char *kLongText = kLongTextString.c_str();
const std::string kTwoKilobytesString(2048, 'k');
const char *kTwoKilobytes = kTwoKilobytesString.c_str();

constexpr size_t kLineBytes = 4096;

// A line as zu_snprintf makes it outside the handler.
struct Line {
  char text[kLineBytes];
  int length;
};

struct Run {
  Line expected;
  Line expected_long;
  // Where the handler stores its lines: here, not on the signal stack, which holds the
  // calls.
  char stored[kLineBytes];
  int fd;
  std::atomic<int> handled;
  std::atomic<int> wrong;
  std::atomic<int> heap_calls;       // of the short words
  std::atomic<int> long_heap_calls;  // of the long words
};

Run run;

// The wrong results of the line through zu_snprintf, then zu_dprintf and zu_writef to the
// file; 0 when each made the expected line.
ZU_PRINTF_LIKE(2, 3) int wrong_results(const Line &expected, const char *format, ...) {
  int wrong = 0;
  va_list ap;
  va_start(ap, format);
  va_list each;
  va_copy(each, ap);
  const int stored = zu_vsnprintf(run.stored, sizeof run.stored, format, each);
  va_end(each);
  if (stored != expected.length ||
      memcmp(run.stored, expected.text, static_cast<size_t>(expected.length) + 1) != 0) {
    wrong++;
  }
  va_copy(each, ap);
  if (zu_vdprintf(run.fd, format, each) != expected.length) wrong++;
  va_end(each);
  if (zu_vwritef(run.fd, format, ap) != expected.length) wrong++;
  va_end(ap);
  return wrong;
}

void handler(int) {
  const int before = HandlerHeapCalls::count();
  HandlerHeapCalls::enter();
  int wrong = wrong_results(run.expected, ZU_SIGNAL_LINE);
  const int after_short_words = HandlerHeapCalls::count();
  if (run.handled.load() % kLongLineEvery == 0) {
    wrong += wrong_results(run.expected_long, ZU_LONG_SIGNAL_LINE);
  }
  HandlerHeapCalls::leave();
  run.heap_calls.fetch_add(after_short_words - before);
  run.long_heap_calls.fetch_add(HandlerHeapCalls::count() - after_short_words);
  run.wrong.fetch_add(wrong);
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
    memset(&run.expected, 0, sizeof run.expected);
    memset(&run.expected_long, 0, sizeof run.expected_long);
    run.expected.length = zu_snprintf(run.expected.text, kLineBytes, ZU_SIGNAL_LINE);
    ASSERT_GT(run.expected.length, 200);
    run.expected_long.length = zu_snprintf(run.expected_long.text, kLineBytes, ZU_LONG_SIGNAL_LINE);
    ASSERT_EQ(run.expected_long.length, 1000 + 1 + 2048 + 1 + 600 + 1);
    run.fd = memfd_create("zu_signal", 0);
    ASSERT_GE(run.fd, 0);
    run.handled = 0;
    run.wrong = 0;
    run.heap_calls = 0;
    run.long_heap_calls = 0;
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
    signal_while_allocating();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(run.handled.load(), kSignals);
    EXPECT_EQ(run.wrong.load(), 0);
    EXPECT_EQ(run.heap_calls.load(), 0) << "short words";
    EXPECT_EQ(run.long_heap_calls.load(), 0) << "long words";
    // Each signal's lines: the short one by zu_dprintf and by zu_writef, then the long one
    // likewise where there is one.
    const std::string line(run.expected.text, static_cast<size_t>(run.expected.length));
    const std::string long_line(run.expected_long.text,
                                static_cast<size_t>(run.expected_long.length));
    const std::string written = zu_test::file_contents(run.fd);
    size_t at = 0;
    for (int signal = 0; signal < kSignals; signal++) {
      std::string lines = line + line;
      if (signal % kLongLineEvery == 0) lines += long_line + long_line;
      ASSERT_EQ(written.compare(at, lines.size(), lines), 0) << "signal " << signal;
      at += lines.size();
    }
    EXPECT_EQ(written.size(), at);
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
  // The kernel's frame, the handler's and the deepest call, zu_writef with its buffer.
  EXPECT_LE(used, kAltStackBytes - kStackToSpare);
  munmap(memory, kAltStackBytes);
}

}  // namespace
