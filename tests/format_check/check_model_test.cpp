// SPDX-License-Identifier: MIT
// The format check of libzu.hpp against the engine itself, over generated formats: every
// format the check accepts runs without failing, with exactly the arguments the check asks
// for, and every word it refuses as failing makes the engine fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libzu.hpp"

namespace {

using zu::detail::argument_class;
using zu::detail::argument_type;
using zu::detail::problem;
using zu::detail::verdict;

const argument_type kInt{argument_class::integer, sizeof(int)};
const argument_type kLong{argument_class::integer, sizeof(long)};
const argument_type kString{argument_class::char_pointer, 0};
const argument_type kUnknown{argument_class::other, 0};

// The argument types the check asks of format, found by offering an argument of no use
// to it and reading which fetch refuses it; the first problem beyond the arguments is left
// in *last.
std::vector<argument_type> arguments_asked(const char *format, verdict *last) {
  std::vector<argument_type> given;
  for (;;) {
    *last = zu::detail::check_format(format, given.data(), static_cast<int>(given.size()));
    if (last->found != problem::too_few_arguments) return given;
    given.push_back(kUnknown);
    *last = zu::detail::check_format(format, given.data(), static_cast<int>(given.size()));
    switch (last->found) {
      case problem::star_needs_int:
      case problem::needs_int:
      case problem::needs_unsigned:
        given.back() = kInt;
        break;
      case problem::needs_long:
      case problem::needs_unsigned_long:
        given.back() = kLong;
        break;
      case problem::needs_string:
      case problem::needs_pointer:
        given.back() = kString;
        break;
      default:
        ADD_FAILURE() << "'" << format << "': an argument was asked for, then " << int(last->found);
        return given;
    }
  }
}

// zu_snprintf of format with an argument of each type asked (an int 7, a long 7 or the
// string "abc"), then the long 123456789.
template <class... Args>
int store_with(char *buf, size_t n, const char *format, const std::vector<argument_type> &asked,
               Args... args) {
  if constexpr (sizeof...(Args) < 4) {
    if (sizeof...(Args) < asked.size()) {
      const argument_type next = asked[sizeof...(Args)];
      if (next.kind == argument_class::char_pointer) {
        return store_with(buf, n, format, asked, args..., "abc");
      }
      if (next.size == sizeof(long)) return store_with(buf, n, format, asked, args..., 7L);
      return store_with(buf, n, format, asked, args..., 7);
    }
  }
  return zu_snprintf(buf, n, format, args..., 123456789L);
}

bool fails_in_the_engine(problem found) {
  return found == problem::unsupported_conversion || found == problem::no_conversion_letter ||
         found == problem::width_too_large || found == problem::precision_too_large ||
         found == problem::c_letter_fails;
}

// Every word of one '%', its parts drawn from these lists, then a tail that may end it
// early or add a word.
std::vector<std::string> generated_formats() {
  const char *const flags[] = {"", "-", "0", "# ", "+'"};
  const char *const widths[] = {"", "*", "5", "*5", "2147483648"};
  const char *const precisions[] = {"", ".", ".*", ".3", ".*2", ".2147483648", ".."};
  const char *const lengths[] = {"", "h", "l", "hlh"};
  const char *const letters[] = {"", "d", "i", "c", "u", "x", "X", "s", "p",
                                 "%", "e", "f", "g", "n", "k", "L", "z", "o", "m", "G", "b"};
  const char *const tails[] = {"", "d", "%d", "*d", "-s", "%"};
  std::vector<std::string> formats;
  for (const char *flag : flags)
    for (const char *width : widths)
      for (const char *precision : precisions)
        for (const char *length : lengths)
          for (const char *letter : letters)
            for (const char *tail : tails)
              formats.push_back(std::string("%") + flag + width + precision + length + letter +
                                tail);
  return formats;
}

TEST(FormatCheck, AgreesWithTheEngineOnGeneratedFormats) {
  int accepted = 0;
  for (const std::string &format : generated_formats()) {
    verdict last{};
    const std::vector<argument_type> asked = arguments_asked(format.c_str(), &last);
    if (last.found == problem::none) {
      // One word more, to see that the engine fetched exactly what the check asked for.
      const std::string probed = format + "|%ld";
      char buf[256];  // star values of 7 give fields of at most 75
      const int length = store_with(buf, sizeof buf, probed.c_str(), asked);
      ASSERT_GE(length, 0) << "'" << format << "'";
      ASSERT_LT(length, static_cast<int>(sizeof buf)) << "'" << format << "'";
      EXPECT_TRUE(std::string(buf, length).ends_with("|123456789"))
          << "'" << format << "': " << buf;
      accepted++;
    } else if (last.found == problem::c_letter_as_text) {
      // Refused although it runs: the '%' before a letter of the C library, and the letter,
      // print as text.
      const std::string word = format.substr(0, static_cast<size_t>(last.word) + 2);
      char buf[256];
      const int length = store_with(buf, sizeof buf, word.c_str(), asked);
      ASSERT_GE(length, 2) << "'" << format << "'";
      EXPECT_EQ(std::string(buf, length).substr(static_cast<size_t>(length) - 2),
                word.substr(word.size() - 2))
          << "'" << format << "'";
    } else {
      ASSERT_TRUE(fails_in_the_engine(last.found)) << "'" << format << "': " << int(last.found);
      EXPECT_EQ(store_with(nullptr, 0, format.c_str(), asked), -1) << "'" << format << "'";
    }
  }
  EXPECT_GT(accepted, 0);
}

}  // namespace
