// SPDX-License-Identifier: MIT
// %s of a type with a to_text of its own, found by argument-dependent lookup, prints that
// text as %s of the text itself would, with every routine (accepted_calls.cpp makes it with
// each); the text lives until the call returns.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "libzu.hpp"

namespace zu_test_types {

struct point {
  int x, y;
};
std::string to_text(const point &p) {
  return zu::format("(%d, %d)", p.x, p.y);
}

enum class level { info, error };
std::string_view to_text(level l) {
  return l == level::info ? "info" : "error";
}

struct user {
  std::string name;
};
const std::string &to_text(const user &u) {
  return u.name;
}

struct errno_name {
  const char *text;
};
const char *to_text(const errno_name &e) {
  return e.text;
}

// A std::string made for the call, returned const.
struct frozen {
  int n;
};
const std::string to_text(const frozen &f) {  // NOLINT(readability-const-return-type)
  return std::string(static_cast<size_t>(f.n), 'f');
}

// A view of bytes with no NUL after them, of any length.
struct field {
  std::string_view bytes;
};
std::string_view to_text(const field &f) {
  return f.bytes;
}

}  // namespace zu_test_types

namespace {

using zu_test_types::errno_name;
using zu_test_types::field;
using zu_test_types::frozen;
using zu_test_types::level;
using zu_test_types::point;
using zu_test_types::user;

TEST(OwnText, PrintsTheTextWithTheWordsWidthAndPrecision) {
  EXPECT_EQ(zu::format("[%s] [%-7s] [%.2s]", point{1, -2}, level::error, level::info),
            "[(1, -2)] [error  ] [in]");
  EXPECT_EQ(zu::format("%s@%*s|%s", user{"root"}, 6, errno_name{"EPERM"}, errno_name{nullptr}),
            "root@ EPERM|(null)");
  char bytes[16];
  EXPECT_EQ(zu::snprintf(bytes, sizeof bytes, "%s %s", level::info, point{3, 4}), 11);
  EXPECT_STREQ(bytes, "info (3, 4)");
  const auto made = zu::format_to_n(bytes, 3, "%s", user{"abcdef"});
  EXPECT_EQ(made.size, 6U);
  EXPECT_EQ(std::string(bytes, made.out), "abc");
}

// A text made for the call, a std::string on the heap or a copy of a long view, lives until
// the call returns: the pieces of a long word are read from it all along (a sanitized build
// stops at a read of a block freed too soon).
TEST(OwnText, KeepsTheTextUntilTheCallReturns) {
  const std::string long_bytes(300, 'v');
  const field long_field{std::string_view(long_bytes).substr(0, 200)};
  std::string joined;
  const int length = zu::cbprintf(
      [&joined](const char *bytes, std::size_t count) {
        joined.append(bytes, count);
        return 0;
      },
      "%-600s|%s|%s|%s", point{123456789, 987654321}, long_field, user{std::string(150, 'u')},
      frozen{40});
  EXPECT_EQ(length, 600 + 1 + 200 + 1 + 150 + 1 + 40);
  EXPECT_EQ(joined, "(123456789, 987654321)" + std::string(600 - 22, ' ') + "|" +
                        std::string(200, 'v') + "|" + std::string(150, 'u') + "|" +
                        std::string(40, 'f'));
}

// A run-time format takes such a type too, as its text.
TEST(OwnText, PassesThroughARunTimeFormat) {
  EXPECT_EQ(zu::format(zu::runtime("%s/%s"), level::error, point{0, 0}), "error/(0, 0)");
}

}  // namespace
