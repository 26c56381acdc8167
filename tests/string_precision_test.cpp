// SPDX-License-Identifier: MIT
// A %s with a precision reads no byte of its string past the precision, so that an array
// without a terminator may be given (AddressSanitizer and valgrind see a read past the
// exact heap block that holds it).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include "libzu.h"
#include "stdout_capture.h"
#include "unchecked_formats.h"

namespace {

// The five bytes "abcde" alone in a heap block of exactly five bytes: no terminator.
struct Unterminated {
  Unterminated() : bytes(static_cast<char *>(malloc(5))) { memcpy(bytes, "abcde", 5); }
  ~Unterminated() { free(bytes); }
  Unterminated(const Unterminated &) = delete;
  Unterminated &operator=(const Unterminated &) = delete;
  char *bytes;
};

TEST(PrecisionOfAString, ReadsNoBytePastIt) {
  const Unterminated text;
  const struct {
    const char *format;
    const char *expected;
  } cases[] = {
      {"%.3s|", "abc|"},      {"%.5s|", "abcde|"},   {"%-8.5s|", "abcde   |"},
      {"%8.2s|", "      ab|"}, {"%08.4s|", "    abcd|"}, {"%.0s|", "|"},
  };
  for (const auto &c : cases) {
    char stored[32];
    EXPECT_EQ(zu_snprintf(stored, sizeof stored, c.format, text.bytes),
              static_cast<int>(strlen(c.expected)))
        << c.format;
    EXPECT_STREQ(stored, c.expected) << c.format;
    char *block = nullptr;
    EXPECT_EQ(zu_asprintf(&block, c.format, text.bytes), static_cast<int>(strlen(c.expected)));
    EXPECT_STREQ(block, c.expected) << c.format;
    free(block);
    const zu_test::Written written =
        zu_test::capture_stdout([&] { zu_printf(c.format, text.bytes); });
    EXPECT_EQ(written.bytes, c.expected) << c.format;
  }
  // A precision from a star, and one far beyond the array's end that a NUL ends first.
  char stored[32];
  EXPECT_EQ(zu_snprintf(stored, sizeof stored, "%.*s|", 4, text.bytes), 5);
  EXPECT_STREQ(stored, "abcd|");
  EXPECT_EQ(zu_snprintf(stored, sizeof stored, "%.1000000s|", "terminated"), 11);
  EXPECT_STREQ(stored, "terminated|");
}

}  // namespace
