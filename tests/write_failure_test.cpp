// SPDX-License-Identifier: MIT
// Output to a file descriptor that fails: the call ends with -1 at the first write(2) that
// fails, errno as write(2) left it, the bytes before it written and nothing after; a write
// interrupted by a signal is made again, and a short one continued, so no byte is lost.
// zu_dprintf writes a byte at a time, zu_writef its whole text at once.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "heap_recorder.h"
#include "libzu.h"
#include "stdout_capture.h"
#include "zu_printf.h"
#include "zu_sink.h"
#include "stdout_onto.h"

using zu_test::HeapRecorder;
using zu_test::StdoutOnto;
using zu_test::WriteCounter;

namespace {

// Fifteen bytes in five words; the room for five bytes below ends in the second word.
constexpr char kFormat[] = "key=%s, n=%3d\n";
const std::string kText = "key=abc, n= 42\n";

std::string pattern(size_t size) {
  std::string text(size, '\0');
  for (size_t i = 0; i < size; i++) text[i] = static_cast<char>('A' + i % 61);
  return text;
}

// What a zu_dprintf, zu_writef or zu_printf call on a failing descriptor did.
struct Attempt {
  int result;
  int error;
  int write_calls;  // on the descriptor written to
  int live_blocks;
};

// With take_at_most 0 or more, each write(2) on fd takes at most that many bytes.
Attempt attempt_of(int fd, const std::function<int()> &call, long take_at_most = -1) {
  HeapRecorder heap;
  WriteCounter counter(fd);
  if (take_at_most >= 0) counter.take_at_most(static_cast<size_t>(take_at_most));
  errno = 0;
  const int result = call();
  const int error = errno;
  return {result, error, counter.write_calls(), heap.live_blocks()};
}

// The two routines that write to a descriptor: a byte at a time, or the whole text at once.
enum class Routine { kDprintf, kWritef };
constexpr Routine kRoutines[] = {Routine::kDprintf, Routine::kWritef};

const char *name_of(Routine routine) {
  return routine == Routine::kDprintf ? "zu_dprintf" : "zu_writef";
}

Attempt call_to(Routine routine, int fd, long take_at_most = -1) {
  if (routine == Routine::kWritef) {
    return attempt_of(fd, [fd] { return zu_writef(fd, kFormat, "abc", 42); }, take_at_most);
  }
  return attempt_of(fd, [fd] { return zu_dprintf(fd, kFormat, "abc", 42); }, take_at_most);
}

// zu_printf with file descriptor 1 pointed at fd, or closed when fd is -1.
Attempt print_onto(int fd) {
  const StdoutOnto onto(fd);
  return attempt_of(STDOUT_FILENO, [] { return zu_printf(kFormat, "abc", 42); });
}

// A descriptor number that no file is open on.
int never_opened_fd() {
  int fd = 1000;
  while (fcntl(fd, F_GETFD) != -1) fd++;
  return fd;
}

// A pipe takes a write of up to a page whole or not at all, so that a signal can only
// interrupt it; a stream socket with a small send buffer takes part of one, so that a write
// comes back short.
enum class Channel { kPipe, kStreamSocket };

// A pipe of one page, or a stream socket that holds about as much; its ends closed on
// destruction.
struct Pipe {
  int read_end = -1;
  int write_end = -1;
  int capacity = 0;  // the bytes it holds when a blocking write must wait

  explicit Pipe(int flags = 0) { open_pipe(flags); }
  explicit Pipe(Channel channel) {
    if (channel == Channel::kPipe) {
      open_pipe(0);
      return;
    }
    int ends[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    read_end = ends[0];
    write_end = ends[1];
    // Room for one write of a page and part of a second, which then comes back short.
    const int page = 4096;
    setsockopt(write_end, SOL_SOCKET, SO_SNDBUF, &page, sizeof page);
    // What it holds is measured: filled without blocking, then emptied.
    fcntl(write_end, F_SETFL, O_NONBLOCK);
    const std::string filler(4096, 'f');
    while (write(write_end, filler.data(), filler.size()) > 0) {
    }
    capacity = held();
    EXPECT_GT(capacity, 0);
    while (held() > 0) drain();
    fcntl(write_end, F_SETFL, 0);
  }
  void open_pipe(int flags) {
    int ends[2];
    EXPECT_EQ(pipe2(ends, flags), 0);
    read_end = ends[0];
    write_end = ends[1];
    capacity = fcntl(write_end, F_SETPIPE_SZ, 4096);
    EXPECT_GT(capacity, 0);
  }
  ~Pipe() {
    if (read_end >= 0) close(read_end);
    if (write_end >= 0) close(write_end);
  }
  Pipe(const Pipe &) = delete;
  Pipe &operator=(const Pipe &) = delete;

  int held() const {
    int bytes = 0;
    ioctl(read_end, FIONREAD, &bytes);
    return bytes;
  }
  std::string drain() const {
    std::string text(static_cast<size_t>(held()), '\0');
    const ssize_t n = read(read_end, text.data(), text.size());
    text.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return text;
  }
};

// Ignores SIGPIPE until destruction, so that a write to a pipe with no reader fails with
// EPIPE instead of ending the process.
class SigpipeIgnored {
 public:
  SigpipeIgnored() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &saved_);
  }
  ~SigpipeIgnored() { sigaction(SIGPIPE, &saved_, nullptr); }
  SigpipeIgnored(const SigpipeIgnored &) = delete;
  SigpipeIgnored &operator=(const SigpipeIgnored &) = delete;

 private:
  struct sigaction saved_ = {};
};

// The expectations on an attempt: its error, and how many bytes went out before it.
void expect_failed(const Attempt &attempt, int error, int bytes_before, const char *what) {
  EXPECT_EQ(attempt.result, -1) << what;
  EXPECT_EQ(attempt.error, error) << what << ": " << strerror(attempt.error);
  EXPECT_EQ(attempt.live_blocks, 0) << what;
  // The failing write is the last one: nothing more is tried.
  EXPECT_EQ(attempt.write_calls, bytes_before + 1) << what;
}

// At the seam itself: writes that take part of what they are asked to write, or nothing. A
// short write is continued from where it stopped, so that no byte is lost or written twice;
// one that takes nothing and reports no error ends the call with EIO, for nothing says that
// another try would succeed.
TEST(WriteFailure, ContinuesAShortWriteAndFailsOneThatTakesNothing) {
  const std::string text = pattern(10240);
  const int fd = memfd_create("zu_writef", 0);
  ASSERT_GE(fd, 0);
  const Attempt attempt =
      attempt_of(fd, [&] { return zu_writef(fd, "%s", text.c_str()); }, 1000);
  EXPECT_EQ(attempt.result, static_cast<int>(text.size()));
  EXPECT_TRUE(zu_test::file_contents(fd) == text);
  // Two buffers of 4,096 bytes in five writes each, the last 2,048 bytes in three.
  EXPECT_EQ(attempt.write_calls, 13);
  close(fd);
  for (const Routine routine : kRoutines) {
    SCOPED_TRACE(name_of(routine));
    const int nothing_taken = memfd_create("zu_writef", 0);
    ASSERT_GE(nothing_taken, 0);
    expect_failed(call_to(routine, nothing_taken, 0), EIO, 0, "a write that takes nothing");
    EXPECT_EQ(zu_test::file_contents(nothing_taken), "");
    close(nothing_taken);
  }
}

// zu_dprintf's failing write is the one after the bytes it wrote; zu_writef's is the one
// write(2) of its whole line, which a pipe takes whole or not at all.
TEST(WriteFailure, EndsTheCallWithTheErrorOfTheFirstFailedWrite) {
  for (const Routine routine : kRoutines) {
    SCOPED_TRACE(name_of(routine));
    const int room_taken = routine == Routine::kDprintf ? 5 : 0;
    expect_failed(call_to(routine, -1), EBADF, 0, "fd -1");
    expect_failed(call_to(routine, never_opened_fd()), EBADF, 0, "a never opened fd");
    {
      const SigpipeIgnored ignored;
      Pipe no_reader;
      close(no_reader.read_end);
      no_reader.read_end = -1;
      expect_failed(call_to(routine, no_reader.write_end), EPIPE, 0, "a pipe with no reader");
    }
    {
      const Pipe full(O_NONBLOCK);
      const std::string filler(static_cast<size_t>(full.capacity), 'f');
      ASSERT_EQ(write(full.write_end, filler.data(), filler.size()), full.capacity);
      expect_failed(call_to(routine, full.write_end), EAGAIN, 0, "a full non-blocking pipe");
      EXPECT_EQ(full.drain(), filler);
    }
    {
      const Pipe room_for_5(O_NONBLOCK);
      const std::string filler(static_cast<size_t>(room_for_5.capacity) - 5, 'f');
      ASSERT_EQ(write(room_for_5.write_end, filler.data(), filler.size()),
                static_cast<ssize_t>(filler.size()));
      expect_failed(call_to(routine, room_for_5.write_end), EAGAIN, room_taken,
                    "room for 5 bytes");
      EXPECT_EQ(room_for_5.drain(), filler + kText.substr(0, static_cast<size_t>(room_taken)));
    }
    const int full_device = open("/dev/full", O_WRONLY);
    ASSERT_GE(full_device, 0);
    expect_failed(call_to(routine, full_device), ENOSPC, 0, "/dev/full");
    close(full_device);
  }
}

// A refused word ends the call with EINVAL after the words before it are written; where
// writing them fails, that failure came first in the output and its error is the one told.
TEST(WriteFailure, ARefusedWordAfterAFailedWriteTellsTheWrite) {
  for (const Routine routine : kRoutines) {
    SCOPED_TRACE(name_of(routine));
    const auto refused_to = [routine](int fd) {
      return attempt_of(fd, [routine, fd] {
        return routine == Routine::kWritef ? zu_writef(fd, "ab%e", 1.0)
                                           : zu_dprintf(fd, "ab%e", 1.0);
      });
    };
    expect_failed(refused_to(-1), EBADF, 0, "fd -1");
    const int fd = memfd_create("refused", 0);
    ASSERT_GE(fd, 0);
    const Attempt written = refused_to(fd);
    EXPECT_EQ(written.result, -1);
    EXPECT_EQ(written.error, EINVAL) << strerror(written.error);
    EXPECT_EQ(zu_test::file_contents(fd), "ab");
    close(fd);
  }
}

// A text longer than zu_writef's buffer goes in writes of the buffer's size: those before
// the one that fails stay written, and nothing after it is tried, the call's last bytes
// neither.
TEST(WriteFailure, EndsAZuWritefCallAtItsFirstFailedWriteOfAWholeBuffer) {
  constexpr size_t kBuffer = zu::detail::kWriteBufferBytes;
  std::string text(10240, '\0');
  for (size_t i = 0; i < text.size(); i++) text[i] = static_cast<char>('a' + i % 26);
  const Pipe one_buffer(O_NONBLOCK);
  ASSERT_EQ(static_cast<size_t>(one_buffer.capacity), kBuffer);
  const int fd = one_buffer.write_end;
  const Attempt attempt = attempt_of(fd, [&] { return zu_writef(fd, "%s", text.c_str()); });
  EXPECT_EQ(attempt.result, -1);
  EXPECT_EQ(attempt.error, EAGAIN) << strerror(attempt.error);
  EXPECT_EQ(attempt.write_calls, 2);
  EXPECT_EQ(attempt.live_blocks, 0);
  EXPECT_EQ(one_buffer.drain(), text.substr(0, kBuffer));
}

TEST(WriteFailure, EndsAZuPrintfCallOnAFailingStandardOutput) {
  expect_failed(print_onto(-1), EBADF, 0, "file descriptor 1 closed");
  const int full_device = open("/dev/full", O_WRONLY);
  ASSERT_GE(full_device, 0);
  expect_failed(print_onto(full_device), ENOSPC, 0, "/dev/full on 1");
  close(full_device);
}

// zu_putchar and zu_putnbrbase report nothing, and keep errno as they found it: a signal
// handler that writes with them changes nothing for the flow it interrupts.
TEST(WriteFailure, DirectOutputKeepsErrno) {
  const int full_device = open("/dev/full", O_WRONLY);
  ASSERT_GE(full_device, 0);
  for (const int fd : {-1, full_device}) {
    const StdoutOnto onto(fd);
    errno = EDOM;
    zu_putchar('x');
    zu_putnbrbase(-42, "0123456789");
    EXPECT_EQ(errno, EDOM) << "fd " << fd;
  }
  close(full_device);
}

// The slow reader and the timer. SIGALRM comes every 200 microseconds and has a handler
// installed without SA_RESTART, so that a write it interrupts before it takes a byte fails
// with EINTR, and one it interrupts later comes back short. The channel holds one page, or
// as much as a small socket buffer, and the reader takes it out only once it is full and
// two more signals have come: by then the writer waits in a write(2) that a
// signal interrupts, whatever the machine's load. Every wait is bounded by a count of
// signals or by the writer's end, never by a time measured.
std::atomic<int> alarms{0};

void count_alarm(int) { alarms++; }

class AlarmEvery200Microseconds {
 public:
  AlarmEvery200Microseconds() {
    struct sigaction action = {};
    action.sa_handler = count_alarm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGALRM, &action, &saved_);
    const itimerval every{{0, 200}, {0, 200}};
    setitimer(ITIMER_REAL, &every, nullptr);
  }
  ~AlarmEvery200Microseconds() {
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    // Ignoring the signal discards one still pending, which the saved action might not
    // survive.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGALRM, &ignore, nullptr);
    sigaction(SIGALRM, &saved_, nullptr);
  }
  AlarmEvery200Microseconds(const AlarmEvery200Microseconds &) = delete;
  AlarmEvery200Microseconds &operator=(const AlarmEvery200Microseconds &) = delete;

 private:
  struct sigaction saved_ = {};
};

// Blocks SIGALRM in the calling thread until destruction, so that a thread started
// meanwhile inherits the block and every SIGALRM goes to the writer.
class AlarmBlocked {
 public:
  AlarmBlocked() {
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, &saved_);
  }
  ~AlarmBlocked() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  AlarmBlocked(const AlarmBlocked &) = delete;
  AlarmBlocked &operator=(const AlarmBlocked &) = delete;

 private:
  sigset_t saved_;
};

template <typename Done>
void wait_for(const Done &done) {
  while (!done()) usleep(20);
}

// What write_all(fd) wrote to a slowly read pipe or socket under the timer, and the write(2)
// calls it made on fd: all of them, those that came back short and those that the timer
// interrupted. fd is the channel's write end, or file descriptor 1 pointed at it.
struct Delivered {
  std::string bytes;
  int write_calls;
  int short_writes;
  int interrupted_writes;
};

enum class Through { kPipe, kStdout };

Delivered through_slow_pipe(Through through, Channel channel, size_t expected_size,
                            const std::function<void(int)> &write_all) {
  Pipe pipe(channel);
  std::atomic<bool> writer_done{false};
  std::string received;
  received.reserve(expected_size);
  std::thread reader;
  {
    const AlarmBlocked blocked;
    reader = std::thread([&] {
      std::string chunk(static_cast<size_t>(pipe.capacity), '\0');
      for (;;) {
        // A bound on the signals too, in case the page was taken out in two reads.
        const int start = alarms;
        wait_for([&] { return writer_done || pipe.held() >= pipe.capacity || alarms > start + 50; });
        const int full = alarms;
        wait_for([&] { return writer_done || alarms >= full + 2; });
        const ssize_t n = read(pipe.read_end, chunk.data(), chunk.size());
        if (n <= 0) return;
        received.append(chunk, 0, static_cast<size_t>(n));
      }
    });
  }
  Delivered delivered{};
  {
    const StdoutOnto onto(through == Through::kStdout ? pipe.write_end : STDOUT_FILENO);
    const int fd = through == Through::kStdout ? STDOUT_FILENO : pipe.write_end;
    const AlarmEvery200Microseconds timer;
    const WriteCounter counter(fd);
    write_all(fd);
    delivered.write_calls = counter.write_calls();
    delivered.short_writes = counter.short_writes();
    delivered.interrupted_writes = counter.interrupted_writes();
  }
  writer_done = true;
  // The reader sees the end of the pipe once its write end is closed.
  close(pipe.write_end);
  pipe.write_end = -1;
  reader.join();
  delivered.bytes = received;
  return delivered;
}

// Each write that the timer interrupted, or that came back short, was followed by one more
// that went on from where it stopped: the calls are those of an undisturbed run and one
// more for each. Whether the kind of disturbance asked for happened at all: where none did
// (as under valgrind), the bytes were checked but the retry was not exercised.
bool made_again_after_each_disturbance(const Delivered &delivered, int undisturbed_calls,
                                       bool short_writes_expected) {
  EXPECT_EQ(delivered.write_calls,
            undisturbed_calls + delivered.interrupted_writes + delivered.short_writes);
  if (!short_writes_expected) {
    EXPECT_EQ(delivered.short_writes, 0);
  }
  return (short_writes_expected ? delivered.short_writes : delivered.interrupted_writes) > 0;
}

// The text is longer than the channel holds, so that the writer waits in its writes. On the
// pipe a signal interrupts them (EINTR); on the socket zu_writef's writes of a whole buffer
// also come back short. errno, set before the call, must be as it was after it.
TEST(WriteFailure, ASignalInterruptingAWriteLosesNoByte) {
  constexpr size_t kBuffer = zu::detail::kWriteBufferBytes;
  const std::string text = pattern(200000);
  struct Row {
    Routine routine;
    Channel channel;
    int undisturbed_calls;
    bool short_writes_expected;
  };
  const Row rows[] = {
      {Routine::kDprintf, Channel::kPipe, static_cast<int>(text.size()), false},
      {Routine::kWritef, Channel::kPipe, static_cast<int>((text.size() + kBuffer - 1) / kBuffer),
       false},
      {Routine::kWritef, Channel::kStreamSocket,
       static_cast<int>((text.size() + kBuffer - 1) / kBuffer), true},
  };
  std::string undisturbed;
  for (const Row &row : rows) {
    const char *channel = row.channel == Channel::kPipe ? "a pipe" : "a stream socket";
    SCOPED_TRACE(testing::Message() << name_of(row.routine) << " to " << channel);
    int result = 0;
    int error = 0;
    const Delivered delivered =
        through_slow_pipe(Through::kPipe, row.channel, text.size(), [&](int fd) {
          errno = ERANGE;
          result = row.routine == Routine::kDprintf ? zu_dprintf(fd, "%s", text.c_str())
                                                    : zu_writef(fd, "%s", text.c_str());
          error = errno;
        });
    EXPECT_EQ(result, static_cast<int>(text.size())) << strerror(error);
    EXPECT_EQ(error, ERANGE) << strerror(error);
    // Compared as a whole: a byte lost or written twice anywhere shows.
    EXPECT_TRUE(delivered.bytes == text) << delivered.bytes.size() << " bytes arrived";
    if (!made_again_after_each_disturbance(delivered, row.undisturbed_calls,
                                           row.short_writes_expected)) {
      undisturbed += std::string(" ") + name_of(row.routine) + " to " + channel + ";";
    }
  }
  if (!undisturbed.empty()) GTEST_SKIP() << "no write(2) was disturbed by the timer:" << undisturbed;
}

TEST(WriteFailure, ASignalInterruptingDirectOutputLosesNoByte) {
  std::string expected;
  for (int i = 0; i < 20000; i++) expected += std::to_string(i - 10000) + '\n';
  const Delivered delivered =
      through_slow_pipe(Through::kStdout, Channel::kPipe, expected.size(), [](int) {
        for (int i = 0; i < 20000; i++) {
          zu_putnbrbase(i - 10000, "0123456789");
          zu_putchar('\n');
        }
      });
  EXPECT_TRUE(delivered.bytes == expected) << delivered.bytes.size() << " bytes arrived";
  if (!made_again_after_each_disturbance(delivered, static_cast<int>(expected.size()), false)) {
    GTEST_SKIP() << "no write(2) was interrupted by the timer";
  }
}

}  // namespace
