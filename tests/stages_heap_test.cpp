// SPDX-License-Identifier: MIT
// The stages under allocation failure, and the heap they hold. They define what the engine
// behind the family makes, which makes no heap call itself (printf_no_heap_test.cpp); the
// stages allocate every text of every word, so that each allocation can fail.
#include <gtest/gtest.h>

#include <string>

#include "by_stages.h"
#include "heap_checks.h"
#include "printf_support.h"
#include "unchecked_formats.h"

namespace {

// One call, to file descriptor 1 and into a buffer.
struct Call {
  const char *name;
  int (*to_stdout)();
  int (*to_buffer)(char *buf, size_t n);
};
#define CALL(name, ...)                                                    \
  Call{name, [] { return zu_test::stages_printf(__VA_ARGS__); },           \
       [](char *buf, size_t n) { return zu_test::stages_snprintf(buf, n, __VA_ARGS__); }}

const std::string kLongString(5000, 's');

// Between them, every stage that allocates: words, types, stars, each conversion, the
// zero extension, the padding, every prefix and the space, with texts short and long.
const Call kCalls[] = {
    CALL("literals and percent", "ab%%cd%5%ef"),
    CALL("signed", "<%+08.3ld|% 05d|%- 5i>", -37L, 0, 12),
    CALL("stars", "[%*.*d|%-*s]", 7, 5, 37, -6, "ab"),
    CALL("hex", "%#010x %# 08X %#-8lx", 255u, 255u, 1ul),
    CALL("pointer", "p=%020p q=%p", reinterpret_cast<void *>(0xabc), static_cast<void *>(nullptr)),
    CALL("char and string", "%5c|%-3c|%.2s|%05s|%s", 0, 'A', "xyz", "a-b", static_cast<char *>(nullptr)),
    CALL("unsigned", "%u % u %lu", 7u, 0u, 18446744073709551615ul),
    CALL("long padding", "a%+*d|%-*s|", 3000, 37, 3000, "ab"),
    CALL("long precision", "b%# 0.*x|%.*d", 3000, 255u, 3000, -5),
    CALL("long string", "c%.*s|% *p", 4000, kLongString.c_str(), 3000, reinterpret_cast<void *>(0xabc)),
};

constexpr char kGuard = '#';
constexpr size_t kRoom = 16384;

// The words before the failing one are handed on whole, nothing of it or after it: written
// to file descriptor 1, or stored in the buffer before a NUL, nothing after it changed.
TEST(ByStagesAllocationFailure, EndsTheCallAtTheFailingWordAndLeavesNothing) {
  for (const Call &call : kCalls) {
    SCOPED_TRACE(call.name);
    const zu_test::CleanRun clean = zu_test::run_clean(call.to_stdout);
    ASSERT_EQ(clean.result, static_cast<int>(clean.bytes.size()));
    ASSERT_LT(clean.bytes.size(), kRoom);
    EXPECT_EQ(clean.live_blocks, 0);
    zu_test::fail_each_allocation_in_turn(clean.allocations(), call.to_stdout,
                                          [&](int failing, const zu_test::Written &written) {
                                            EXPECT_EQ(written.bytes, clean.bytes_before(failing));
                                          });
    std::string buffer;
    const auto store = [&] {
      buffer.assign(kRoom + 8, kGuard);
      return call.to_buffer(buffer.data(), kRoom);
    };
    zu_test::fail_each_allocation_in_turn(
        clean.allocations(), store, [&](int failing, const zu_test::Written & /*written*/) {
          const std::string before = clean.bytes_before(failing);
          EXPECT_EQ(buffer.substr(0, before.size() + 1), before + '\0');
          EXPECT_EQ(buffer.find_first_not_of(kGuard, before.size() + 1), std::string::npos);
        });
  }
}

// Every text of a word is given back before the next is cut: the peak is that of one word.
TEST(ByStagesMemory, PeakHeapDoesNotGrowWithTheNumberOfWords) {
  for (const char *word : {"ab%-8.3%", "%#012%|"}) {
    zu_test::expect_flat_peak(word, [&](const char *format, int words) {
      int result = 0;
      const zu_test::Written written =
          zu_test::capture_stdout([&] { result = zu_test::stages_printf(format); });
      EXPECT_EQ(result, static_cast<int>(written.bytes.size()));
      EXPECT_GE(written.bytes.size(), static_cast<size_t>(words) * 2);
    });
  }
}

}  // namespace
