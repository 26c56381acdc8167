// SPDX-License-Identifier: MIT
// No routine of the family makes a heap call, whatever its words: widths, precisions and
// strings of several KB, through zu_printf, zu_dprintf, zu_snprintf, zu_cbprintf and their
// v forms; zu_asprintf allocates its result alone. Each makes what the stages make.
#include <errno.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "by_stages.h"
#include "heap_recorder.h"
#include "libzu.h"
#include "stdout_capture.h"
#include "unchecked_formats.h"

using zu_test::HeapRecorder;

namespace {

enum class Member {
  kPrintf,
  kVprintf,
  kDprintf,
  kVdprintf,
  kWritef,
  kVwritef,
  kSnprintf,
  kVsnprintf,
  kCbprintf,
  kVcbprintf
};
constexpr Member kMembers[] = {Member::kPrintf,   Member::kVprintf,  Member::kDprintf,
                               Member::kVdprintf, Member::kWritef,   Member::kVwritef,
                               Member::kSnprintf, Member::kVsnprintf, Member::kCbprintf,
                               Member::kVcbprintf};
constexpr const char *kNames[] = {"zu_printf",   "zu_vprintf",   "zu_dprintf",  "zu_vdprintf",
                                  "zu_writef",   "zu_vwritef",   "zu_snprintf", "zu_vsnprintf",
                                  "zu_cbprintf", "zu_vcbprintf"};

constexpr size_t kRoom = 1 << 16;

// Where a call's bytes go: a file of its own, a buffer, or the caller's function, which
// gathers them in room made before the call.
struct Sink {
  int fd = memfd_create("zu_no_heap", 0);
  std::string buffer = std::string(kRoom, '\0');
  std::string joined;
  bool overflowed = false;

  Sink() { joined.reserve(kRoom); }
  ~Sink() { close(fd); }
  Sink(const Sink &) = delete;
  Sink &operator=(const Sink &) = delete;
};

int receive(void *context, const char *bytes, size_t count) {
  auto *sink = static_cast<Sink *>(context);
  if (sink->joined.size() + count > sink->joined.capacity()) {
    sink->overflowed = true;
    return 0;
  }
  sink->joined.append(bytes, count);
  return 0;
}

// The v forms, with the list this starts.
int by_list(Member member, Sink *sink, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  int result = 0;
  switch (member) {
    case Member::kVprintf: result = zu_vprintf(format, ap); break;
    case Member::kVdprintf: result = zu_vdprintf(sink->fd, format, ap); break;
    case Member::kVwritef: result = zu_vwritef(sink->fd, format, ap); break;
    case Member::kVsnprintf: result = zu_vsnprintf(sink->buffer.data(), kRoom, format, ap); break;
    default: result = zu_vcbprintf(receive, sink, format, ap); break;
  }
  va_end(ap);
  return result;
}

template <typename... Args>
int by(Member member, Sink *sink, const char *format, Args... args) {
  switch (member) {
    case Member::kPrintf: return zu_printf(format, args...);
    case Member::kDprintf: return zu_dprintf(sink->fd, format, args...);
    case Member::kWritef: return zu_writef(sink->fd, format, args...);
    case Member::kSnprintf: return zu_snprintf(sink->buffer.data(), kRoom, format, args...);
    case Member::kCbprintf: return zu_cbprintf(receive, sink, format, args...);
    default: return by_list(member, sink, format, args...);
  }
}

struct Call {
  std::string what;
  std::function<int(Member, Sink *)> run;
  std::function<int(char *, size_t)> by_stages;  // into a buffer
  std::function<int(char **)> allocated;         // zu_asprintf
};

template <typename... Args>
Call call_of(const std::string &what, const std::string &format, Args... args) {
  return {what, [=](Member member, Sink *sink) { return by(member, sink, format.c_str(), args...); },
          [=](char *buf, size_t n) { return zu_test::stages_snprintf(buf, n, format.c_str(), args...); },
          [=](char **out) { return zu_asprintf(out, format.c_str(), args...); }};
}

constexpr int kLong = 3000;
const std::string kLongString(kLong, 's');
const std::string kSignAtTheEnd = std::string(kLong, '.') + "-z";
const std::string kLiteral(kLong, 'L');

// Words of every kind, most of them several KB long; each stage that would make a text for
// one of them makes one.
std::vector<Call> calls() {
  return {
      call_of("short words", "%d|%5s|%-3c|%#x|%p|%5%", 42, "ab", 'c', 255u,
              reinterpret_cast<void *>(0xabc)),
      call_of("signed, every stage", "%+*.*ld", kLong, kLong - 2, -5L),
      call_of("hex, every stage", "% #0*.*lx", kLong - 1, kLong - 3, 0xabcUL),
      call_of("space and left", "%- *d", kLong - 1, 37),
      call_of("long string padded", "%*s", kLong + 1000, kLongString.c_str()),
      call_of("cut string", "%-*.*s", kLong, kLong - 1, kLongString.c_str()),
      call_of("zero-padded string, its sign far inside", "%0*s", kLong + 10, kSignAtTheEnd.c_str()),
      call_of("pointer", "%0*p", kLong, reinterpret_cast<void *>(0xabc123)),
      call_of("long head", "%" + std::string(kLong, '0') + "+*.*ld", 200, 100, 5L),
      call_of("long type", "%" + std::string(kLong, 'h') + "d", 12345),
      call_of("long type, every stage of x", "%-# *.*" + std::string(kLong, 'h') + "lx", kLong - 1,
              kLong - 6, 0xabcUL),
      call_of("characters", "%*c|%-*c|%c", kLong, 'a', kLong, 0, 'z'),
      call_of("percent", "%*%|%%|%", kLong),
      call_of("long literals", kLiteral + "%d" + kLiteral + "%s" + kLiteral, 7, "x"),
      call_of("bare strings", "%s|%s|%s", kLiteral.c_str(), "", static_cast<char *>(nullptr)),
      // Refused for its width beyond an int: its precision of 3005 is never made either.
      call_of("a width beyond an int after a long precision", "%44444444444.*5d", 300, 7),
      call_of("a precision beyond an int", "%.*5d", INT_MIN, 7),
  };
}

struct Made {
  std::string bytes;
  int result;
  int error;
  int heap_calls;  // mallocs, failed ones included, and frees
};

Made made_by(Member member, const Call &call) {
  Sink sink;
  Made made{};
  const zu_test::Written written = zu_test::capture_stdout([&] {
    HeapRecorder heap;
    errno = 0;
    made.result = call.run(member, &sink);
    made.error = errno;
    made.heap_calls = heap.allocations() + heap.frees();
  });
  const size_t length = made.result < 0 ? 0 : static_cast<size_t>(made.result);
  switch (member) {
    case Member::kPrintf: case Member::kVprintf: made.bytes = written.bytes; break;
    case Member::kDprintf: case Member::kVdprintf: case Member::kWritef: case Member::kVwritef:
      made.bytes = zu_test::file_contents(sink.fd);
      break;
    case Member::kSnprintf: case Member::kVsnprintf: made.bytes = sink.buffer.substr(0, length); break;
    default: made.bytes = sink.overflowed ? "more than the room" : sink.joined; break;
  }
  return made;
}

Made by_stages(const Call &call) {
  std::string buffer(kRoom, '\0');
  errno = 0;
  const int result = call.by_stages(buffer.data(), kRoom);
  const int error = errno;
  return {buffer.substr(0, result < 0 ? 0 : static_cast<size_t>(result)), result, error, 0};
}

TEST(ZuPrintfFamily, MakesNoHeapCallWhateverItsWords) {
  for (const Call &call : calls()) {
    const Made want = by_stages(call);
    ASSERT_LT(want.bytes.size(), kRoom) << call.what;
    for (Member member : kMembers) {
      SCOPED_TRACE(testing::Message() << kNames[static_cast<int>(member)] << ", " << call.what);
      const Made made = made_by(member, call);
      EXPECT_EQ(made.bytes, want.bytes);
      EXPECT_EQ(made.result, want.result);
      EXPECT_EQ(made.error, want.error);
      EXPECT_EQ(made.heap_calls, 0);
    }
  }
}

// Its result is the one block it leaves, of exactly the bytes and their terminator; it
// holds two at most at once, the growing block and the one it grows into, or the exact
// copy: no text of a word besides them.
TEST(ZuAsprintf, AllocatesItsResultAlone) {
  for (const Call &call : calls()) {
    SCOPED_TRACE(call.what);
    const Made want = by_stages(call);
    HeapRecorder heap;
    char *text = nullptr;
    errno = 0;
    const int result = call.allocated(&text);
    EXPECT_EQ(result, want.result);
    EXPECT_LE(heap.peak_blocks(), 2);
    if (result < 0) {
      EXPECT_EQ(errno, want.error);
      EXPECT_EQ(text, nullptr);
      EXPECT_EQ(heap.live_blocks(), 0);
      continue;
    }
    EXPECT_EQ(heap.live_blocks(), 1);
    EXPECT_EQ(heap.size_of_block(text), want.bytes.size() + 1);
    EXPECT_EQ(std::string(text, want.bytes.size() + 1), want.bytes + '\0');
    free(text);
  }
}

}  // namespace
