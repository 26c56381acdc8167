// SPDX-License-Identifier: MIT
// What the family makes of the pointers it is given: a null format is refused by every
// member, and a %s with a precision reads no byte of its string past the precision, so
// that an array without a terminator may be given (AddressSanitizer and valgrind see a
// read past the exact heap block that holds it).
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "libzu.h"
#include "libzu.hpp"
#include "stdout_capture.h"
#include "unchecked_formats.h"

namespace {

int discard(void * /*context*/, const char * /*bytes*/, size_t /*count*/) {
  return 0;
}

TEST(NullFormat, IsRefusedByEveryMemberWithEinval) {
  const char *null_format = nullptr;
  char buffer[8] = "unset";
  char *block = buffer;
  const int devnull = open("/dev/null", O_WRONLY);
  ASSERT_GE(devnull, 0);
  const struct {
    const char *name;
    int (*call)(const char *format, char *buffer, char **block, int fd);
  } members[] = {
      {"zu_printf", [](const char *f, char *, char **, int) { return zu_printf(f); }},
      {"zu_dprintf", [](const char *f, char *, char **, int fd) { return zu_dprintf(fd, f); }},
      {"zu_snprintf", [](const char *f, char *b, char **, int) { return zu_snprintf(b, 8, f); }},
      {"zu_asprintf", [](const char *f, char *, char **out, int) { return zu_asprintf(out, f); }},
      {"zu_cbprintf",
       [](const char *f, char *, char **, int) { return zu_cbprintf(discard, nullptr, f); }},
      {"zu::snprintf",
       [](const char *f, char *b, char **, int) { return zu::snprintf(b, 8, zu::runtime(f)); }},
  };
  for (const auto &member : members) {
    errno = 0;
    const zu_test::Written written = zu_test::capture_stdout(
        [&] { EXPECT_EQ(member.call(null_format, buffer, &block, devnull), -1) << member.name; });
    EXPECT_EQ(errno, EINVAL) << member.name;
    EXPECT_EQ(written.bytes, "") << member.name;
  }
  EXPECT_STREQ(buffer, "") << "zu_snprintf terminates what it stored: nothing";
  EXPECT_EQ(block, nullptr) << "zu_asprintf leaves a null pointer";
  close(devnull);
  try {
    (void)zu::format(zu::runtime(null_format));
    ADD_FAILURE() << "zu::format of a null format did not throw";
  } catch (const std::system_error &failure) {
    EXPECT_EQ(failure.code().value(), EINVAL);
  }
}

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
