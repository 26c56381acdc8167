// SPDX-License-Identifier: MIT
// zu_cbprintf hands the caller's function the bytes and the result of zu_snprintf, in
// order, allocating what zu_snprintf allocates and nothing more; the function can stop it.
#include <errno.h>
#include <gtest/gtest.h>
#include <stdarg.h>

#include <string>
#include <vector>

#include "heap_recorder.h"
#include "libzu.h"
#include "printf_cases.h"
#include "unchecked_formats.h"

using zu_test::HeapRecorder;

namespace {

// What the caller's function was handed; it stops the call at piece stop_at (counted
// from 0, none when negative) with errno set to stop_error.
struct Received {
  std::string bytes;
  std::vector<std::string> pieces;
  int calls = 0;
  int stop_at = -1;
  int stop_error = 0;

  // Room made before a recorder starts, so that the heap it sees is the engine's alone.
  Received() {
    bytes.reserve(4096);
    pieces.reserve(64);
  }
};

int receive(void *context, const char *bytes, size_t count) {
  auto *received = static_cast<Received *>(context);
  EXPECT_GT(count, 0u) << "an empty piece";
  if (received->calls++ == received->stop_at) {
    errno = received->stop_error;
    return 1;
  }
  received->bytes.append(bytes, count);
  if (received->pieces.size() < received->pieces.capacity())
    received->pieces.emplace_back(bytes, count);
  return 0;
}

// zu_vsnprintf and zu_vcbprintf of the same call: the same result and bytes, and the
// same allocations, none left. The forms that take a list make it one function for every
// list of arguments, where a template would be compiled again for each list of types; the
// tests below call zu_cbprintf itself.
testing::AssertionResult agrees_with_snprintf(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  char buffer[512];
  int stored_allocations = 0;
  int stored = 0;
  {
    const HeapRecorder heap;
    va_list each;
    va_copy(each, ap);
    stored = zu_vsnprintf(buffer, sizeof buffer, format, each);
    va_end(each);
    stored_allocations = heap.allocations();
  }
  // After a failure the buffer holds the words before the failing one.
  const std::string expected = stored < 0 ? std::string(buffer) : std::string(buffer, stored);
  Received received;
  const HeapRecorder heap;
  const int result = zu_vcbprintf(receive, &received, format, ap);
  va_end(ap);
  if (result != stored || received.bytes != expected) {
    return testing::AssertionFailure()
           << "'" << format << "': zu_vcbprintf gave " << result << " '" << received.bytes
           << "', zu_vsnprintf " << stored << " '" << expected << "'";
  }
  if (heap.allocations() != stored_allocations || heap.live_blocks() != 0) {
    return testing::AssertionFailure() << "'" << format << "': " << heap.allocations()
                                       << " allocations, " << heap.live_blocks() << " left";
  }
  return testing::AssertionSuccess();
}

TEST(ZuCbprintf, AgreesWithZuSnprintfOnTheGeneratedCases) {
  zu_test::Generator generator(zu_test::kCasesSeed);
  for (int i = 0; i < 5000 && !testing::Test::HasFailure(); i++) {
    const zu_test::Case c = generator.next();
    zu_test::with_arguments(c, [&](const char *format, auto... args) {
      EXPECT_TRUE(agrees_with_snprintf(format, args...)) << "value " << c.value;
      return 0;
    });
  }
}

// Beyond the generated cases: NUL bytes, literal words, and failing calls, whose words
// before the failing one are handed on.
TEST(ZuCbprintf, AgreesWithZuSnprintfBeyondTheGeneratedCasesAndOnFailure) {
  EXPECT_TRUE(agrees_with_snprintf(""));
  EXPECT_TRUE(agrees_with_snprintf("a%%b%%%|100%|%5%|%k"));
  EXPECT_TRUE(agrees_with_snprintf("a%cb%c", 0, 256));
  EXPECT_TRUE(agrees_with_snprintf("%s|%p|%#x|% u", static_cast<char *>(nullptr), nullptr, 0, 7U));
  EXPECT_TRUE(agrees_with_snprintf("ab%5"));
  EXPECT_TRUE(agrees_with_snprintf("ab%dcd%5k", 12));
  EXPECT_TRUE(agrees_with_snprintf("x%fy", 1.0));
  EXPECT_TRUE(agrees_with_snprintf("a%2147483648d", 1));
  EXPECT_TRUE(agrees_with_snprintf("%.*d", INT_MAX, -5));
}

TEST(ZuCbprintf, HandsOnAWordsTextAtATimeInOrder) {
  Received received;
  EXPECT_EQ(zu_cbprintf(receive, &received, "ab%dcd%-3s|%c", 12, "xy", 0), 11);
  const std::vector<std::string> pieces = {"ab", "12", "cd", "xy ", "|", std::string(1, '\0')};
  EXPECT_EQ(received.pieces, pieces);
}

// Stopped at each piece in turn: -1, the pieces before it handed on, no call after it,
// errno as the function left it, and no block left.
TEST(ZuCbprintf, StopsWhenTheFunctionAsksAndLeavesItsErrno) {
  for (int stop_at = 0; stop_at < 5; stop_at++) {
    Received received;
    received.stop_at = stop_at;
    received.stop_error = EPIPE;
    const HeapRecorder heap;
    errno = 0;
    EXPECT_EQ(zu_cbprintf(receive, &received, "ab%dcd%sef", 12, "xy"), -1) << stop_at;
    EXPECT_EQ(errno, EPIPE);
    EXPECT_EQ(received.calls, stop_at + 1);
    EXPECT_EQ(received.bytes,
              std::string("ab12cdxyef").substr(0, 2 * static_cast<size_t>(stop_at)));
    EXPECT_EQ(heap.live_blocks(), 0) << stop_at;
  }
}

TEST(ZuCbprintf, RefusesANullFunction) {
  errno = 0;
  EXPECT_EQ(zu_cbprintf(nullptr, nullptr, "abc"), -1);
  EXPECT_EQ(errno, EINVAL);
}

int through_a_list(Received *received, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  const int result = zu_vcbprintf(receive, received, format, ap);
  va_end(ap);
  return result;
}

TEST(ZuVcbprintf, TakesItsArgumentsFromAList) {
  Received received;
  EXPECT_EQ(through_a_list(&received, "%s=%*d", "x", 4, 42), 6);
  EXPECT_EQ(received.bytes, "x=  42");
}

}  // namespace
