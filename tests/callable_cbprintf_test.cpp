// SPDX-License-Identifier: MIT
// zu::cbprintf hands a callable of any kind, a lambda with captures included, the pieces
// that zu_vcbprintf hands its function, with the format checked; the callable can stop the
// call, and what it throws stops the call and passes through.
#include <errno.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "heap_recorder.h"
#include "libzu.hpp"

namespace {

TEST(ZuCbprintfCallable, HandsACapturingLambdaEachPieceInOrder) {
  std::vector<std::string> pieces;
  const int length = zu::cbprintf(
      [&pieces](const char *bytes, std::size_t count) {
        pieces.emplace_back(bytes, count);
        return 0;
      },
      "%s=%-4d|%c", std::string("key"), 42, 0);
  EXPECT_EQ(length, 10);
  const std::vector<std::string> expected{"key", "=", "42  ", "|", std::string(1, '\0')};
  EXPECT_EQ(pieces, expected);
}

// A long word comes in more than one piece, which join to it; the lambda's own state, in
// room made before the call, is all it touches: no heap call.
TEST(ZuCbprintfCallable, JoinsALongWordWithoutAHeapCall) {
  std::string joined;
  joined.reserve(4096);
  int calls = 0;
  auto gather = [&joined, &calls](const char *bytes, std::size_t count) {
    joined.append(bytes, count);
    calls++;
    return 0;
  };
  const zu_test::HeapRecorder heap;
  const int length = zu::cbprintf(gather, "<%-3000s>%ld", "x", -5L);
  EXPECT_EQ(heap.allocations(), 0);
  EXPECT_EQ(length, 3004);
  EXPECT_EQ(joined, "<x" + std::string(2999, ' ') + ">-5");
  EXPECT_GT(calls, 3);
}

int count_bytes(const char *, std::size_t count) {
  static_cast<void>(count);
  return 0;
}

TEST(ZuCbprintfCallable, TakesAFunctionAndAnyIntegerResult) {
  EXPECT_EQ(zu::cbprintf(count_bytes, "%5x", 255U), 5);
  EXPECT_EQ(zu::cbprintf(&count_bytes, "%s", "abc"), 3);
  // A bool result: false goes on.
  EXPECT_EQ(zu::cbprintf([](const char *, std::size_t) { return false; }, "ab%dcd", 1), 5);
}

// A non-zero result stops the call at that piece, with -1 and the errno it left.
TEST(ZuCbprintfCallable, StopsWhereTheCallableAsksWithItsErrno) {
  std::string taken;
  errno = 0;
  const int result = zu::cbprintf(
      [&taken](const char *bytes, std::size_t count) {
        taken.append(bytes, count);
        errno = ENOSPC;
        return taken.size() >= 3 ? 1 : 0;
      },
      "ab%dcd%s", 12, "ef");
  EXPECT_EQ(result, -1);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(taken, "ab12");
}

TEST(ZuCbprintfCallable, PassesOnWhatTheCallableThrowsAndStops) {
  int calls = 0;
  auto refuse_the_second = [&calls](const char *, std::size_t) -> int {
    if (++calls == 2) throw std::runtime_error("second piece");
    return 0;
  };
  EXPECT_THROW(zu::cbprintf(refuse_the_second, "a%db%dc", 1, 2), std::runtime_error);
  EXPECT_EQ(calls, 2);
  // A callable that cannot throw makes a call that cannot.
  static_assert(noexcept(zu::cbprintf([](const char *, std::size_t) noexcept { return 0; }, "x")));
  static_assert(!noexcept(zu::cbprintf(refuse_the_second, "x")));
}

TEST(ZuCbprintfCallable, FailsAsZuVcbprintfFails) {
  int calls = 0;
  errno = 0;
  const int result = zu::cbprintf(
      [&calls](const char *, std::size_t) {
        calls++;
        return 0;
      },
      zu::runtime("ab%5k"));
  EXPECT_EQ(result, -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(calls, 1);  // the text before the refused word
}

}  // namespace
