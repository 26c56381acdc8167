// SPDX-License-Identifier: MIT
// zu_cbprintf hands the caller's function a word's text at a time, in order, and the
// function can stop it. That it makes the bytes, the result and the allocations of
// zu_snprintf is checked with the rest of the family (printf_family_test.cpp).
#include <errno.h>
#include <gtest/gtest.h>
#include <stdarg.h>

#include <string>
#include <vector>

#include "by_stages.h"
#include "heap_recorder.h"
#include "libzu.h"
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

TEST(ZuCbprintf, HandsOnAWordsTextAtATimeInOrder) {
  Received received;
  EXPECT_EQ(zu_cbprintf(receive, &received, "ab%dcd%-3s|%c", 12, "xy", 0), 11);
  const std::vector<std::string> pieces = {"ab", "12", "cd", "xy ", "|", std::string(1, '\0')};
  EXPECT_EQ(received.pieces, pieces);
}

// A longer word may come in several pieces: joined, they are its bytes, and none is empty.
TEST(ZuCbprintf, HandsOnALongWordInPiecesThatJoinToIt) {
  const std::string long_string = std::string(3000, 'q') + "-" + std::string(2000, 'r');
  struct Row {
    const char *format;
    int width;
    int precision;
  };
  for (const Row &row : {Row{"<%*.*d>", 5000, 4000}, Row{"<%-*.*x>", 6000, 3000},
                         Row{"<% 0*.*d>", 5000, -1}, Row{"<%#0*.*X>", 4097, 4096}}) {
    Received received;
    const int result = zu_cbprintf(receive, &received, row.format, row.width, row.precision, 255);
    std::string want(16384, '\0');
    want.resize(static_cast<size_t>(
        zu_test::stages_snprintf(want.data(), want.size(), row.format, row.width, row.precision, 255)));
    EXPECT_EQ(result, static_cast<int>(want.size())) << row.format;
    EXPECT_EQ(received.bytes, want) << row.format;
  }
  for (const char *format : {"<%.*s>", "<%*s>", "<%-*s>", "<%0*s>"}) {
    Received received;
    const int result = zu_cbprintf(receive, &received, format, 6000, long_string.c_str());
    std::string want(16384, '\0');
    want.resize(static_cast<size_t>(
        zu_test::stages_snprintf(want.data(), want.size(), format, 6000, long_string.c_str())));
    EXPECT_EQ(result, static_cast<int>(want.size())) << format;
    EXPECT_EQ(received.bytes, want) << format;
  }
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
