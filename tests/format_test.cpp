// SPDX-License-Identifier: MIT
// zu::format and zu::format_to make the bytes of zu_snprintf, and report a failing call
// by an exception: the engine's as a std::system_error, the iterator's as itself.
#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "libzu.hpp"
#include "printf_cases.h"
#include "unchecked_formats.h"

namespace {

TEST(ZuFormat, AgreesWithZuSnprintfOnTheGeneratedCases) {
  zu_test::Generator generator(zu_test::kCasesSeed);
  for (int i = 0; i < 5000 && !testing::Test::HasFailure(); i++) {
    const zu_test::Case c = generator.next();
    zu_test::with_arguments(c, [&](const char *format, auto... args) {
      char buffer[512];
      const int stored = zu_snprintf(buffer, sizeof buffer, format, args...);
      const std::string expected(buffer, static_cast<size_t>(stored));
      EXPECT_EQ(zu::format(zu::runtime(format), args...), expected) << format;
      std::vector<char> bytes;
      zu::format_to(std::back_inserter(bytes), zu::runtime(format), args...);
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected) << format;
      char array[512];
      const char *end = zu::format_to(array, zu::runtime(format), args...);
      EXPECT_EQ(std::string(array, static_cast<size_t>(end - array)), expected) << format;
      return 0;
    });
  }
}

// The generated %s cases, their text given as a std::string and as a std::string_view of
// heap bytes with no NUL after them: the bytes of the C call with the text itself.
TEST(ZuFormat, TakesTheTextOfAStdStringAndAStdStringView) {
  zu_test::Generator generator(zu_test::kCasesSeed);
  int strings = 0;
  for (int i = 0; i < 5000 && !testing::Test::HasFailure(); i++) {
    const zu_test::Case c = generator.next();
    if (c.kind != zu_test::Kind::kString) continue;
    strings++;
    const std::string text(c.text);
    const std::vector<char> unterminated(text.begin(), text.end());
    const std::string_view view(unterminated.data(), unterminated.size());
    std::string expected;
    zu_test::with_stars(
        c,
        [&](const char *format, auto... args) {
          char buffer[512];
          const int stored = zu_snprintf(buffer, sizeof buffer, format, args...);
          expected.assign(buffer, static_cast<size_t>(stored));
          return stored;
        },
        c.text);
    const auto formatted = [&](const char *format, auto... args) {
      EXPECT_EQ(zu::format(zu::runtime(format), args...), expected) << format;
      return 0;
    };
    zu_test::with_stars(c, formatted, text);
    zu_test::with_stars(c, formatted, view);
  }
  EXPECT_GT(strings, 0);
}

TEST(ZuFormat, ChecksItsFormatAndKeepsNulBytes) {
  EXPECT_EQ(zu::format("[%5%] [% x] [%-4s] [%ld]", 255, "ab", -7L), "[    %] [ ff] [ab  ] [-7]");
  EXPECT_EQ(zu::format("a%cb", 0), std::string("a\0b", 3));
  EXPECT_EQ(zu::format(""), "");
}

TEST(ZuFormat, ThrowsTheEnginesFailure) {
  try {
    (void)zu::format(zu::runtime("ab%5k"));
    ADD_FAILURE() << "no exception";
  } catch (const std::system_error &error) {
    EXPECT_EQ(error.code(), std::errc::invalid_argument);
  }
  char array[8] = "#######";
  EXPECT_THROW(zu::format_to(array, zu::runtime("ab%dcd%5k"), 12), std::system_error);
  EXPECT_STREQ(array, "ab12cd#");  // the words before the failing one
}

// An output iterator that takes limit bytes, then throws.
struct Bounded {
  using iterator_category = std::output_iterator_tag;
  using value_type = void;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = void;

  std::string *taken;
  size_t limit;

  Bounded &operator*() {
    return *this;
  }
  Bounded &operator++() {
    return *this;
  }
  Bounded operator++(int) {
    return *this;
  }
  Bounded &operator=(char c) {
    if (taken->size() == limit) throw std::length_error("full");
    *taken += c;
    return *this;
  }
};

TEST(ZuFormatTo, PassesOnWhatTheIteratorThrowsAndStops) {
  std::string taken;
  EXPECT_THROW(zu::format_to(Bounded{&taken, 3}, "ab%dcd", 12), std::length_error);
  EXPECT_EQ(taken, "ab1");
  taken.clear();
  const Bounded end = zu::format_to(Bounded{&taken, 6}, "ab%dcd", 12);
  EXPECT_EQ(end.taken, &taken);
  EXPECT_EQ(taken, "ab12cd");
}

}  // namespace
