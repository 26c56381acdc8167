// SPDX-License-Identifier: MIT
// Whole zu_printf calls: the bytes written, one write(2) each, and the result.
#include <gtest/gtest.h>
#include <limits.h>

#include <initializer_list>
#include <string>

#include "heap_recorder.h"
#include "printf_support.h"

using zu_test::HeapRecorder;
using zu_test::print;

namespace {

// One call of zu_printf, kept with its text for the failure messages. The call is a
// function of its own, so that a table can hold calls with arguments of any types.
struct Call {
  const char *text;
  zu_test::Printed (*run)();
};
#define CALL(...) Call{#__VA_ARGS__, [] { return print(__VA_ARGS__); }}

// A whole call: the bytes written, one write(2) each, the result, and no block left.
void expect_call(const std::string &bytes, int result, const Call &call) {
  HeapRecorder heap;
  const zu_test::Printed printed = call.run();
  EXPECT_EQ(printed.bytes, bytes) << call.text;
  EXPECT_EQ(printed.result, result) << call.text;
  EXPECT_EQ(printed.write_calls, static_cast<int>(printed.bytes.size())) << call.text;
  EXPECT_EQ(printed.multi_byte_writes, 0) << call.text;
  EXPECT_EQ(heap.live_blocks(), 0) << call.text;
}

struct Printing {
  std::string bytes;
  int result;
  Call call;
};

void expect_prints(std::initializer_list<Printing> rows) {
  for (const Printing &row : rows) expect_call(row.bytes, row.result, row.call);
}

// A single conversion word: the result is the number of bytes written.
struct Conversion {
  std::string bytes;
  Call call;
};

void expect_converts(std::initializer_list<Conversion> rows) {
  for (const Conversion &row : rows)
    expect_call(row.bytes, static_cast<int>(row.bytes.size()), row.call);
}

const std::string kNul(1, '\0');
void *const kAbc123 = reinterpret_cast<void *>(0xabc123);

TEST(ZuPrintf, WritesLiteralWordsAndConversions) {
  expect_prints({
      {"", 0, CALL("")},
      {"abc", 3, CALL("abc")},
      {"abc123xyz", 9, CALL("abc%dxyz", 123)},
      {"12", 2, CALL("%d%d", 1, 2)},
      {"%", 1, CALL("%%")},
      {"a%b", 3, CALL("a%%b")},
      {"%%", 2, CALL("%%%")},
      {"100%", 4, CALL("100%")},
      {"%k", 2, CALL("%k")},
      {"%Lf", 3, CALL("%Lf")},
      {"    %", 5, CALL("%5%")},
      {kNul, 1, CALL("%c", 0)},
      {"(null)", 6, CALL("%s", static_cast<char *>(nullptr))},
      {"0x0", 3, CALL("%p", static_cast<void *>(nullptr))},
      {"ff", 2, CALL("%x", 255)},
      {"c 99\n", 5, CALL("%c %i\n", 99, 99, 64)},
      {"    %42", 7, CALL("%5%%d", 42)},
      {"a" + kNul + "b" + kNul, 4, CALL("a%cb%c", 0, 256)},
  });
}

TEST(ZuPrintf, StopsAtAFailingConversionWithMinusOne) {
  expect_prints({
      {"ab", -1, CALL("ab%5")},
      {"", -1, CALL("%5k")},
      {"x", -1, CALL("x%fy", 1.0)},
      {"", -1, CALL("%n")},
      {"", -1, CALL("%hlh d")},
      {"", -1, CALL("%*n", 5)},
      {"1", -1, CALL("%d%e%d", 1, 2.0, 3)},
      // A new call starts afresh.
      {"ok", 2, CALL("ok")},
  });
}

TEST(ZuPrintf, SignedConversionsWithFlags) {
  expect_converts({
      {"37", CALL("%d", 37)},
      {"-0037", CALL("%05d", -37)},
      {"37   ", CALL("%-5d", 37)},
      {"+5", CALL("%+d", 5)},
      {"-5", CALL("%+d", -5)},
      {"+0037", CALL("%+05d", 37)},
      {"  +37", CALL("%+5d", 37)},
      {"+", CALL("%+.0d", 0)},
      {"37   ", CALL("%-05d", 37)},
      {"-000000037", CALL("%010d", -37)},
      {"     037", CALL("%08.3d", 37)},
      {"    -037", CALL("%08.3d", -37)},
      {"    -00037", CALL("%10.5d", -37)},
      {"00037     ", CALL("%-10.5d", 37)},
      {"", CALL("%.0d", 0)},
      {"     ", CALL("%5.0d", 0)},
      {"12345", CALL("%3d", 12345)},
      {"1234", CALL("%'d", 1234)},
      {"37", CALL("%#d", 37)},
      {"70000", CALL("%hd", 70000)},
      {"-9223372036854775808", CALL("%ld", LONG_MIN)},
      {"-2147483648", CALL("%i", INT_MIN)},
  });
}

TEST(ZuPrintf, StarFields) {
  expect_converts({
      {"37   ", CALL("%*d", -5, 37)},
      {"   37", CALL("%*d", 5, 37)},
      {"37   ", CALL("%0*d", -5, 37)},
      {"   37", CALL("%5.*d", -3, 37)},
      {"   37", CALL("%05.*d", -1, 37)},
      {"0", CALL("%.*d", -1, 0)},
      {"  00037", CALL("%*.*d", 7, 5, 37)},
      {std::string(33, ' ') + "7", CALL("%*4d", 3, 7)},
  });
}

TEST(ZuPrintf, TheSpaceFlag) {
  expect_converts({
      {" 5", CALL("% d", 5)},
      {" 0", CALL("% d", 0)},
      {"    5", CALL("% 5d", 5)},
      {" 0037", CALL("% 05d", 37)},
      {" 0000", CALL("% 05d", 0)},
      {" 37  ", CALL("%- 5d", 37)},
      {" 005", CALL("% .3d", 5)},
      {" ", CALL("% .0d", 0)},
      {"+5    ", CALL("%-+ 6d", 5)},
      {"+0037", CALL("% +05d", 37)},
      {"-37  ", CALL("% -5d", -37)},
      {" 37", CALL("% 2d", 37)},
      {" 0", CALL("% u", 0)},
      {" ff", CALL("% x", 255)},
      {" 00ff", CALL("% 05x", 255)},
      {" FF", CALL("% X", 255)},
  });
}

// A left-justified text is never zero-padded, so its leading '0' is the number's digit;
// and only a pad space is dropped, never the space the flag put in front.
TEST(ZuPrintf, TheSpaceFlagKeepsALeftJustifiedZeroAndItsOwnSpace) {
  expect_converts({
      {" 0   ", CALL("%- 5d", 0)},
      {" 0   ", CALL("%- 5u", 0)},
      {" 0   ", CALL("%- 5x", 0)},
      {" 0   ", CALL("%-0 5d", 0)},
      {" ", CALL("%- .0d", 0)},
      {" 37  ", CALL("%- 5d", 37)},
      {" 37", CALL("%- d", 37)},
  });
}

// The space goes in front of a '#' prefix and takes the place of one pad character.
TEST(ZuPrintf, TheSpaceFlagKeepsTheHexPrefixWhole) {
  expect_converts({
      {" 0xff", CALL("%# x", 255)},
      {" 0x000ff", CALL("%# 08x", 255)},
      {" 0X000FF", CALL("%# 08X", 255)},
      {" 0xff   ", CALL("%#- 8x", 255)},
      {"    0xff", CALL("%# 8x", 255)},
      {" 0x000ff", CALL("%# .5x", 255)},
      {" 0x0", CALL("%# x", 0)},
      {" 0x0", CALL("%# 04x", 0)},
      {" 0x", CALL("%# .0x", 0)},
  });
}

TEST(ZuPrintf, UnsignedAndHexConversions) {
  expect_converts({
      {"7", CALL("%+u", 7)},
      {"4294967295", CALL("%u", -1)},
      {"18446744073709551615", CALL("%lu", ULONG_MAX)},
      {"  00a", CALL("%5.3x", 10)},
      {"0xff", CALL("%#x", 255)},
      {"0XFF", CALL("%#X", 255)},
      {"0x0", CALL("%#x", 0)},
      {"0x", CALL("%#.0x", 0)},
      {"0x0000ff", CALL("%#08x", 255)},
      {"0X0000FF", CALL("%#08X", 255)},
      {"0x00000000", CALL("%#010x", 0)},
      {"0xff    ", CALL("%#-8x", 255)},
      {"    0xff", CALL("%#8x", 255)},
      {"0x000ff", CALL("%#.5x", 255)},
      {"   0x000ff", CALL("%#10.5x", 255)},
      {"ffffffffffffffff", CALL("%lx", -1L)},
  });
}

TEST(ZuPrintf, Pointers) {
  expect_converts({
      {"0xabc123", CALL("%p", kAbc123)},
      {"0x0", CALL("%p", static_cast<void *>(nullptr))},
      {"0x", CALL("%.0p", static_cast<void *>(nullptr))},
      {"0x1234", CALL("%#p", reinterpret_cast<void *>(0x1234))},
      {"            0xabc123", CALL("%20p", kAbc123)},
      {"0xabc123            ", CALL("%-20p", kAbc123)},
      {"0000000000000xabc123", CALL("%020p", kAbc123)},
      {"0xffffffffffffffff", CALL("%p", reinterpret_cast<void *>(~0ul))},
  });
}

TEST(ZuPrintf, CharactersStringsAndPercent) {
  expect_converts({
      {"A", CALL("%c", 'A')},
      {"A  ", CALL("%-3c", 'A')},
      {kNul, CALL("%c", 0)},
      {"    " + kNul, CALL("%5c", 0)},
      {kNul + "    ", CALL("%-5c", 0)},
      {"0000" + kNul, CALL("%05c", 0)},
      {kNul, CALL("%#c", 0)},
      {kNul, CALL("%.0c", '0')},
      {"abc", CALL("%s", "abc")},
      {"abc", CALL("%.3s", "abcdef")},
      {"", CALL("%.*s", -1, "abc")},
      {"ab", CALL("%.*s", 2, "abc")},
      {"(null)", CALL("%5s", static_cast<char *>(nullptr))},
      {"(nu", CALL("%.3s", static_cast<char *>(nullptr))},
      {"-0a0b", CALL("%05s", "a-b")},
      {"    %", CALL("%5%")},
      {"%    ", CALL("%-5%")},
  });
}

// A field beyond an int fails the call instead of wrapping round to another width.
TEST(ZuPrintf, FieldsBeyondAnIntFail) {
  expect_prints({
      {"a", -1, CALL("a%2147483648d", 1)},
      {"a", -1, CALL("a%4294967301d", 1)},
      {"", -1, CALL("%.2147483648d", 1)},
      {"", -1, CALL("%.99999999999999999999s", "abc")},
      {"", -1, CALL("%*d", INT_MIN, 1)},
      {"", -1, CALL("%*0d", INT_MAX, 1)},
      // The sign's extra byte would take the text past an int.
      {"", -1, CALL("%.2147483647d", -1)},
      {"", -1, CALL("%.*d", INT_MAX, -5)},
  });
  // Within an int, a negative precision from a star is as good as none.
  expect_converts({
      {"7", CALL("%.*d", INT_MIN, 7)},
  });
}

}  // namespace
