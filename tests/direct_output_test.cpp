// SPDX-License-Identifier: MIT
// Direct character and number output.
#include <gtest/gtest.h>
#include <limits.h>

#include <string>

#include "heap_recorder.h"
#include "libzu.h"
#include "stdout_capture.h"

using zu_test::capture_stdout;
using zu_test::HeapRecorder;

namespace {

TEST(ZuPutchar, WritesOneByteNulIncluded) {
  // The NUL is why the bytes are compared as a std::string of length one: a C string would end
  // before it.
  for (char c : {'\n', '\0', 'a', '\xff'}) {
    const auto written = capture_stdout([c] { zu_putchar(c); });
    EXPECT_EQ(written.bytes, std::string(1, c));
    EXPECT_EQ(written.write_calls, 1);
  }
}

TEST(ZuPutnbrbase, WritesTheNumberOneByteAtATime) {
  struct Case {
    int nbr;
    std::string base;
    std::string bytes;
  };
  // Digits are symbols picked by position: 5 is 101 in binary, so base "ab" gives "bab". A base
  // with fewer than two symbols, a repeated symbol, or a + or - in it writes nothing, not even the
  // sign of -5. INT_MIN is there because its magnitude does not fit an int.
  const Case cases[] = {
      {99, "01", "1100011"},
      {64, "01", "1000000"},
      {0, "01", "0"},
      {INT_MAX, "01", std::string(31, '1')},
      {INT_MIN, "01", "-1" + std::string(31, '0')},
      {10, "0123456789", "10"},
      {INT_MIN, "0123456789", "-2147483648"},
      {255, "0123456789abcdef", "ff"},
      {-255, "0123456789ABCDEF", "-FF"},
      {5, "ab", "bab"},
      {2, " x", "x "},
      {1, std::string("\x01\x02", 2), "\x02"},
      {5, "0", ""},
      {5, "", ""},
      {5, "00", ""},
      {5, "aba", ""},
      {-5, "0+1", ""},
      {-5, "-01", ""},
      {-5, "01-", ""},
  };
  for (const Case &c : cases) {
    HeapRecorder heap;
    const auto written = capture_stdout([&c] { zu_putnbrbase(c.nbr, c.base.c_str()); });
    EXPECT_EQ(written.bytes, c.bytes) << c.nbr << " in '" << c.base << "'";
    // One write for each byte means three for "-FF" and none at all for a refused base.
    EXPECT_EQ(written.write_calls, static_cast<int>(c.bytes.size()));
    EXPECT_EQ(written.multi_byte_writes, 0);
    EXPECT_EQ(heap.allocations(), 0);
  }
}

}  // namespace
