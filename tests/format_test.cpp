// SPDX-License-Identifier: MIT
// zu::format, zu::format_to and zu::format_to_n make the bytes of zu_snprintf (format_to_n
// its first n and the whole length), and report a failing call by an exception: the
// engine's as a std::system_error, the iterator's as itself. zu::formatted_size gives
// zu_snprintf's result with nothing written, -1 with errno for a failing call.
#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>

#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "heap_recorder.h"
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
      EXPECT_EQ(zu::formatted_size(zu::runtime(format), args...), stored) << format;
      // The first bytes alone, to a limit inside the text, at its end and past it.
      for (const size_t n : {size_t{0}, expected.size() / 2, expected.size(), expected.size() + 3}) {
        char bounded[512];
        const auto made = zu::format_to_n(bounded, n, zu::runtime(format), args...);
        EXPECT_EQ(made.size, expected.size()) << format << " to " << n;
        EXPECT_EQ(std::string(bounded, made.out), expected.substr(0, n)) << format << " to " << n;
      }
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

TEST(ZuFormatToN, WritesAtMostNBytesAndGivesTheWholeLength) {
  char bytes[8];
  memset(bytes, '#', sizeof bytes);
  const auto made = zu::format_to_n(bytes, 4, "%s=%05d", "key", 42);
  EXPECT_EQ(made.size, 9U);
  EXPECT_EQ(made.out, bytes + 4);
  EXPECT_EQ(std::string(bytes, sizeof bytes), "key=####");  // nothing past n, no NUL
  std::vector<char> grown;
  const auto appended = zu::format_to_n(std::back_inserter(grown), 3, "[%5%]");
  EXPECT_EQ(appended.size, 7U);
  EXPECT_EQ(std::string(grown.begin(), grown.end()), "[  ");
}

// A long word, and a text past the longest word the engine hands on at once: counted
// whole, written to n, and no heap call for either.
TEST(ZuFormatToN, CountsLongWordsWithoutAHeapCall) {
  const std::string long_text(70000, 't');
  char bytes[16];
  const zu_test::HeapRecorder heap;
  const auto padded = zu::format_to_n(bytes, sizeof bytes, "%-100000d|", -7);
  const auto text = zu::format_to_n(bytes, 2, "%s%.*s", long_text.c_str(), 3, "abcdef");
  const int size = zu::formatted_size("%100000d%s%.70000s", 1, long_text.c_str(), long_text.c_str());
  EXPECT_EQ(heap.allocations(), 0);
  EXPECT_EQ(padded.size, 100001U);
  EXPECT_EQ(text.size, 70003U);
  EXPECT_EQ(std::string(bytes, text.out), "tt");
  EXPECT_EQ(size, 240000);
}

TEST(ZuFormatToN, ThrowsAFailingCallWithItsBytesBeforeIt) {
  char bytes[8] = "#######";
  try {
    (void)zu::format_to_n(bytes, 3, zu::runtime("ab%dcd%5k"), 12);
    ADD_FAILURE() << "no exception";
  } catch (const std::system_error &error) {
    EXPECT_EQ(error.code(), std::errc::invalid_argument);
  }
  EXPECT_STREQ(bytes, "ab1####");
  std::string taken;
  EXPECT_THROW(zu::format_to_n(Bounded{&taken, 3}, 8, "ab%dcd", 12), std::length_error);
  EXPECT_EQ(taken, "ab1");
}

// Nothing is written, whatever the call: a failing one is -1 with the engine's errno.
TEST(ZuFormattedSize, GivesTheLengthOrMinusOneWithErrno) {
  EXPECT_EQ(zu::formatted_size(""), 0);
  EXPECT_EQ(zu::formatted_size("%s|%c|%5%", std::string_view("ab\0cd", 5), 0), 10);
  errno = 0;
  EXPECT_EQ(zu::formatted_size(zu::runtime("ok %f")), -1);
  EXPECT_EQ(errno, EINVAL);
  errno = 0;
  EXPECT_EQ(zu::formatted_size("%2147483647d%d", 1, 2), -1);
  EXPECT_EQ(errno, EOVERFLOW);
}

}  // namespace
