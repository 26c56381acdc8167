// SPDX-License-Identifier: MIT
// A call whose every word is short makes no heap call: each word's texts live in the
// call's region. A short word: its final text, the word itself and a %s argument of at
// most zu::detail::kShortWord bytes each; a literal word and a bare %s of any length.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "heap_recorder.h"
#include "printf_support.h"
#include "stdout_capture.h"
#include "unchecked_formats.h"
#include "zu_printf.h"

using zu_test::HeapRecorder;
using zu_test::Texts;

namespace {

constexpr int kShort = static_cast<int>(zu::detail::kShortWord);

struct Call {
  std::string what;
  std::function<int(Texts)> print;           // zu_printf, or its driver with the heap alone
  std::function<int(char *, size_t)> store;  // zu_snprintf
  std::function<int(int)> write;             // zu_dprintf
  std::function<int(int)> write_whole;       // zu_writef
};

template <typename... Args>
Call call_of(const std::string &what, const std::string &format, Args... args) {
  return {what, [=](Texts texts) { return zu_test::print_with(texts, format.c_str(), args...); },
          [=](char *buf, size_t n) { return zu_snprintf(buf, n, format.c_str(), args...); },
          [=](int fd) { return zu_dprintf(fd, format.c_str(), args...); },
          [=](int fd) { return zu_writef(fd, format.c_str(), args...); }};
}

const std::string kShortString(kShort, 's');
const std::string kLiteral(4 * kShort, 'L');

// Words at the bound: in each, the final text, the word or the %s argument is kShort bytes
// long, and each stage that makes a text makes one.
std::vector<Call> words_at_the_bound() {
  return {
      call_of("signed, every stage", "%+*.*ld", kShort, kShort - 2, -5L),
      call_of("hex, every stage", "% #0*.*lx", kShort - 1, kShort - 3, 0xabcUL),
      call_of("space and left", "%- *d", kShort - 1, 37),
      call_of("long string", "%*s", kShort, kShortString.c_str()),
      call_of("cut string", "%-*.*s", kShort, kShort - 1, kShortString.c_str()),
      call_of("pointer", "%0*p", kShort, reinterpret_cast<void *>(0xabc123)),
      call_of("long head", "%" + std::string(kShort - 7, '0') + "+*.*ld", 200, 100, 5L),
      call_of("long type", "%" + std::string(kShort - 2, 'h') + "d", 12345),
      // The most texts one short word holds at once: a long type, stars, and every stage
      // that makes a text, each text as long as the final one.
      call_of("long type, every stage of d", "%- *.*" + std::string(kShort - 8, 'h') + "ld",
              kShort - 1, kShort - 3, 5L),
      call_of("long type, every stage of x", "%-# *.*" + std::string(kShort - 9, 'h') + "lx",
              kShort - 1, kShort - 6, 0xabcUL),
      call_of("characters", "%*c|%-*c|%c", kShort / 2, 'a', kShort / 2 - 2, 0, 'z'),
      call_of("percent", "%*%|%%|%", kShort),
      call_of("long literals", kLiteral + "%d" + kLiteral + "%s" + kLiteral, 7, "x"),
      call_of("bare string", "%s|%s|%s", kLiteral.c_str(), "", static_cast<char *>(nullptr)),
  };
}

struct Made {
  std::string bytes;
  int result;
  int heap_calls;  // mallocs, failed ones included, and frees
  int live;
};

Made printed(const Call &call, Texts texts) {
  Made made{};
  const zu_test::Written written = zu_test::capture_stdout([&] {
    HeapRecorder heap;
    made.result = call.print(texts);
    made.heap_calls = heap.allocations() + heap.frees();
    made.live = heap.live_blocks();
  });
  made.bytes = written.bytes;
  return made;
}

Made stored(const Call &call) {
  std::string buffer(16 * kShort, '\0');
  Made made{};
  {
    HeapRecorder heap;
    made.result = call.store(buffer.data(), buffer.size());
    made.heap_calls = heap.allocations() + heap.frees();
    made.live = heap.live_blocks();
  }
  made.bytes = buffer.substr(0, made.result < 0 ? 0 : static_cast<size_t>(made.result));
  return made;
}

Made written_to_fd(const std::function<int(int)> &write) {
  const int fd = memfd_create("zu_no_heap", 0);
  Made made{};
  {
    HeapRecorder heap;
    made.result = write(fd);
    made.heap_calls = heap.allocations() + heap.frees();
    made.live = heap.live_blocks();
  }
  made.bytes = zu_test::file_contents(fd);
  close(fd);
  return made;
}

TEST(ShortWords, MakeNoHeapCallThroughPrintfSnprintfDprintfAndWritef) {
  for (const Call &call : words_at_the_bound()) {
    // The same call with every text on the heap says what the bytes are.
    const Made on_heap = printed(call, Texts::kHeapOnly);
    ASSERT_GE(on_heap.result, 0) << call.what;
    for (const Made &made : {printed(call, Texts::kRegion), stored(call),
                             written_to_fd(call.write), written_to_fd(call.write_whole)}) {
      EXPECT_EQ(made.bytes, on_heap.bytes) << call.what;
      EXPECT_EQ(made.result, on_heap.result) << call.what;
      EXPECT_EQ(made.heap_calls, 0) << call.what;
    }
  }
}

// A word whose texts outgrow the region takes them from the heap, gives them all back,
// and makes what the heap alone makes.
TEST(LongWords, TakeTheirTextsFromTheHeap) {
  const int beyond = static_cast<int>(zu::detail::kRegionBytes) + 1;
  const std::string long_string(beyond, 'x');
  for (const Call &call : {call_of("long padding", "a%+*d|", beyond, 37),
                           call_of("long precision", "b%.*x|", beyond, 255u),
                           call_of("long string", "c%-5s|%d", long_string.c_str(), 5)}) {
    const Made on_heap = printed(call, Texts::kHeapOnly);
    for (const Made &made : {printed(call, Texts::kRegion), stored(call),
                             written_to_fd(call.write), written_to_fd(call.write_whole)}) {
      EXPECT_EQ(made.bytes, on_heap.bytes) << call.what;
      EXPECT_EQ(made.result, on_heap.result) << call.what;
      EXPECT_GT(made.result, beyond) << call.what;
      EXPECT_GT(made.heap_calls, 0) << call.what;
      EXPECT_EQ(made.live, 0) << call.what;
    }
  }
}

}  // namespace
