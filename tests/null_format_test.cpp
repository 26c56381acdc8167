// SPDX-License-Identifier: MIT
// A null format is refused by every member of the family with EINVAL: nothing written, an
// empty buffer, a null string, and zu::format's exception.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <system_error>

#include "libzu.h"
#include "libzu.hpp"
#include "stdout_capture.h"
#include "unchecked_formats.h"

namespace {

// Runs the entry points that return an int through one loop, by wrapping them in lambdas of a
// single signature that share a buffer, a block pointer and a descriptor. The callback here
// accepts whatever it gets and returns 0, so it cannot be the source of a -1. zu::format reports
// by exception and is tried apart.
int discard(void * /*context*/, const char * /*bytes*/, size_t /*count*/) {
  return 0;
}

TEST(NullFormat, IsRefusedByEveryMemberWithEinval) {
  const char *null_format = nullptr;
  char buffer[8] = "unset";
  // Starts non-null, so the null found after the loop must have been stored by zu_asprintf.
  char *block = buffer;
  // A valid descriptor, so that zu_dprintf cannot fail for a bad one instead of for the format.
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
    // Cleared on each pass, or the EINVAL of the previous member would satisfy the check below.
    errno = 0;
    const zu_test::Written written = zu_test::capture_stdout(
        [&] { EXPECT_EQ(member.call(null_format, buffer, &block, devnull), -1) << member.name; });
    // Read after the capture has ended, so capture_stdout must leave errno as the call set it.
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

}  // namespace
