// SPDX-License-Identifier: MIT
// Whole zu_printf calls: the bytes written, one write(2) each, and the result.
#include <gtest/gtest.h>
#include <limits.h>

#include <string>

#include "heap_recorder.h"
#include "printf_support.h"

using zu_test::HeapRecorder;
using zu_test::print;

namespace {

#define EXPECT_PRINTS(expected, result_expected, ...)                                 \
  do {                                                                                 \
    HeapRecorder heap;                                                                 \
    const zu_test::Printed printed = print(__VA_ARGS__);                               \
    EXPECT_EQ(printed.bytes, std::string(expected)) << #__VA_ARGS__;                   \
    EXPECT_EQ(printed.result, result_expected) << #__VA_ARGS__;                        \
    EXPECT_EQ(printed.write_calls, static_cast<int>(printed.bytes.size())) << #__VA_ARGS__; \
    EXPECT_EQ(printed.multi_byte_writes, 0) << #__VA_ARGS__;                           \
    EXPECT_EQ(heap.live_blocks(), 0) << #__VA_ARGS__;                                  \
  } while (0)

// A single conversion word: the result is the number of bytes written.
#define EXPECT_CONVERTS(expected, ...) \
  EXPECT_PRINTS(expected, static_cast<int>(std::string(expected).size()), __VA_ARGS__)

const std::string kNul(1, '\0');

TEST(ZuPrintf, WritesLiteralWordsAndConversions) {
  EXPECT_PRINTS("", 0, "");
  EXPECT_PRINTS("abc", 3, "abc");
  EXPECT_PRINTS("abc123xyz", 9, "abc%dxyz", 123);
  EXPECT_PRINTS("12", 2, "%d%d", 1, 2);
  EXPECT_PRINTS("%", 1, "%%");
  EXPECT_PRINTS("a%b", 3, "a%%b");
  EXPECT_PRINTS("%%", 2, "%%%");
  EXPECT_PRINTS("100%", 4, "100%");
  EXPECT_PRINTS("%k", 2, "%k");
  EXPECT_PRINTS("%Lf", 3, "%Lf");
  EXPECT_PRINTS("    %", 5, "%5%");
  EXPECT_PRINTS(kNul, 1, "%c", 0);
  EXPECT_PRINTS("(null)", 6, "%s", static_cast<char *>(nullptr));
  EXPECT_PRINTS("0x0", 3, "%p", static_cast<void *>(nullptr));
  EXPECT_PRINTS("ff", 2, "%x", 255);
  EXPECT_PRINTS("c 99\n", 5, "%c %i\n", 99, 99, 64);
  EXPECT_PRINTS("    %42", 7, "%5%%d", 42);
  EXPECT_PRINTS("a" + kNul + "b" + kNul, 4, "a%cb%c", 0, 256);
}

TEST(ZuPrintf, StopsAtAFailingConversionWithMinusOne) {
  EXPECT_PRINTS("ab", -1, "ab%5");
  EXPECT_PRINTS("", -1, "%5k");
  EXPECT_PRINTS("x", -1, "x%fy", 1.0);
  EXPECT_PRINTS("", -1, "%n");
  EXPECT_PRINTS("", -1, "%hlh d");
  EXPECT_PRINTS("", -1, "%*n", 5);
  EXPECT_PRINTS("1", -1, "%d%e%d", 1, 2.0, 3);
  // A new call starts afresh.
  EXPECT_PRINTS("ok", 2, "ok");
}

TEST(ZuPrintf, SignedConversionsWithFlags) {
  EXPECT_CONVERTS("37", "%d", 37);
  EXPECT_CONVERTS("-0037", "%05d", -37);
  EXPECT_CONVERTS("37   ", "%-5d", 37);
  EXPECT_CONVERTS("+5", "%+d", 5);
  EXPECT_CONVERTS("-5", "%+d", -5);
  EXPECT_CONVERTS("+0037", "%+05d", 37);
  EXPECT_CONVERTS("  +37", "%+5d", 37);
  EXPECT_CONVERTS("+", "%+.0d", 0);
  EXPECT_CONVERTS("37   ", "%-05d", 37);
  EXPECT_CONVERTS("-000000037", "%010d", -37);
  EXPECT_CONVERTS("     037", "%08.3d", 37);
  EXPECT_CONVERTS("    -037", "%08.3d", -37);
  EXPECT_CONVERTS("    -00037", "%10.5d", -37);
  EXPECT_CONVERTS("00037     ", "%-10.5d", 37);
  EXPECT_CONVERTS("", "%.0d", 0);
  EXPECT_CONVERTS("     ", "%5.0d", 0);
  EXPECT_CONVERTS("12345", "%3d", 12345);
  EXPECT_CONVERTS("1234", "%'d", 1234);
  EXPECT_CONVERTS("37", "%#d", 37);
  EXPECT_CONVERTS("70000", "%hd", 70000);
  EXPECT_CONVERTS("-9223372036854775808", "%ld", LONG_MIN);
  EXPECT_CONVERTS("-2147483648", "%i", INT_MIN);
}

TEST(ZuPrintf, StarFields) {
  EXPECT_CONVERTS("37   ", "%*d", -5, 37);
  EXPECT_CONVERTS("   37", "%*d", 5, 37);
  EXPECT_CONVERTS("37   ", "%0*d", -5, 37);
  EXPECT_CONVERTS("   37", "%5.*d", -3, 37);
  EXPECT_CONVERTS("   37", "%05.*d", -1, 37);
  EXPECT_CONVERTS("0", "%.*d", -1, 0);
  EXPECT_CONVERTS("  00037", "%*.*d", 7, 5, 37);
  EXPECT_CONVERTS(std::string(33, ' ') + "7", "%*4d", 3, 7);
}

TEST(ZuPrintf, TheSpaceFlag) {
  EXPECT_CONVERTS(" 5", "% d", 5);
  EXPECT_CONVERTS(" 0", "% d", 0);
  EXPECT_CONVERTS("    5", "% 5d", 5);
  EXPECT_CONVERTS(" 0037", "% 05d", 37);
  EXPECT_CONVERTS(" 0000", "% 05d", 0);
  EXPECT_CONVERTS(" 37  ", "%- 5d", 37);
  EXPECT_CONVERTS(" 005", "% .3d", 5);
  EXPECT_CONVERTS(" ", "% .0d", 0);
  EXPECT_CONVERTS("+5    ", "%-+ 6d", 5);
  EXPECT_CONVERTS("+0037", "% +05d", 37);
  EXPECT_CONVERTS("-37  ", "% -5d", -37);
  EXPECT_CONVERTS(" 37", "% 2d", 37);
  EXPECT_CONVERTS(" 0", "% u", 0);
  EXPECT_CONVERTS(" ff", "% x", 255);
  EXPECT_CONVERTS(" 00ff", "% 05x", 255);
  EXPECT_CONVERTS(" FF", "% X", 255);
}

// A left-justified text is never zero-padded, so its leading '0' is the number's digit;
// and only a pad space is dropped, never the space the flag put in front.
TEST(ZuPrintf, TheSpaceFlagKeepsALeftJustifiedZeroAndItsOwnSpace) {
  EXPECT_CONVERTS(" 0   ", "%- 5d", 0);
  EXPECT_CONVERTS(" 0   ", "%- 5u", 0);
  EXPECT_CONVERTS(" 0   ", "%- 5x", 0);
  EXPECT_CONVERTS(" 0   ", "%-0 5d", 0);
  EXPECT_CONVERTS(" ", "%- .0d", 0);
  EXPECT_CONVERTS(" 37  ", "%- 5d", 37);
  EXPECT_CONVERTS(" 37", "%- d", 37);
}

// The space goes in front of a '#' prefix and takes the place of one pad character.
TEST(ZuPrintf, TheSpaceFlagKeepsTheHexPrefixWhole) {
  EXPECT_CONVERTS(" 0xff", "%# x", 255);
  EXPECT_CONVERTS(" 0x000ff", "%# 08x", 255);
  EXPECT_CONVERTS(" 0X000FF", "%# 08X", 255);
  EXPECT_CONVERTS(" 0xff   ", "%#- 8x", 255);
  EXPECT_CONVERTS("    0xff", "%# 8x", 255);
  EXPECT_CONVERTS(" 0x000ff", "%# .5x", 255);
  EXPECT_CONVERTS(" 0x0", "%# x", 0);
  EXPECT_CONVERTS(" 0x0", "%# 04x", 0);
  EXPECT_CONVERTS(" 0x", "%# .0x", 0);
}

TEST(ZuPrintf, UnsignedAndHexConversions) {
  EXPECT_CONVERTS("7", "%+u", 7);
  EXPECT_CONVERTS("4294967295", "%u", -1);
  EXPECT_CONVERTS("18446744073709551615", "%lu", ULONG_MAX);
  EXPECT_CONVERTS("  00a", "%5.3x", 10);
  EXPECT_CONVERTS("0xff", "%#x", 255);
  EXPECT_CONVERTS("0XFF", "%#X", 255);
  EXPECT_CONVERTS("0x0", "%#x", 0);
  EXPECT_CONVERTS("0x", "%#.0x", 0);
  EXPECT_CONVERTS("0x0000ff", "%#08x", 255);
  EXPECT_CONVERTS("0X0000FF", "%#08X", 255);
  EXPECT_CONVERTS("0x00000000", "%#010x", 0);
  EXPECT_CONVERTS("0xff    ", "%#-8x", 255);
  EXPECT_CONVERTS("    0xff", "%#8x", 255);
  EXPECT_CONVERTS("0x000ff", "%#.5x", 255);
  EXPECT_CONVERTS("   0x000ff", "%#10.5x", 255);
  EXPECT_CONVERTS("ffffffffffffffff", "%lx", -1L);
}

TEST(ZuPrintf, Pointers) {
  const auto abc123 = reinterpret_cast<void *>(0xabc123);
  EXPECT_CONVERTS("0xabc123", "%p", abc123);
  EXPECT_CONVERTS("0x0", "%p", static_cast<void *>(nullptr));
  EXPECT_CONVERTS("0x", "%.0p", static_cast<void *>(nullptr));
  EXPECT_CONVERTS("0x1234", "%#p", reinterpret_cast<void *>(0x1234));
  EXPECT_CONVERTS("            0xabc123", "%20p", abc123);
  EXPECT_CONVERTS("0xabc123            ", "%-20p", abc123);
  EXPECT_CONVERTS("0000000000000xabc123", "%020p", abc123);
  EXPECT_CONVERTS("0xffffffffffffffff", "%p", reinterpret_cast<void *>(~0ul));
}

TEST(ZuPrintf, CharactersStringsAndPercent) {
  EXPECT_CONVERTS("A", "%c", 'A');
  EXPECT_CONVERTS("A  ", "%-3c", 'A');
  EXPECT_CONVERTS(kNul, "%c", 0);
  EXPECT_CONVERTS("    " + kNul, "%5c", 0);
  EXPECT_CONVERTS(kNul + "    ", "%-5c", 0);
  EXPECT_CONVERTS("0000" + kNul, "%05c", 0);
  EXPECT_CONVERTS(kNul, "%#c", 0);
  EXPECT_CONVERTS(kNul, "%.0c", '0');
  EXPECT_CONVERTS("abc", "%s", "abc");
  EXPECT_CONVERTS("abc", "%.3s", "abcdef");
  EXPECT_CONVERTS("", "%.*s", -1, "abc");
  EXPECT_CONVERTS("ab", "%.*s", 2, "abc");
  EXPECT_CONVERTS("(null)", "%5s", static_cast<char *>(nullptr));
  EXPECT_CONVERTS("(nu", "%.3s", static_cast<char *>(nullptr));
  EXPECT_CONVERTS("-0a0b", "%05s", "a-b");
  EXPECT_CONVERTS("    %", "%5%");
  EXPECT_CONVERTS("%    ", "%-5%");
}

// A field beyond an int fails the call instead of wrapping round to another width.
TEST(ZuPrintf, FieldsBeyondAnIntFail) {
  EXPECT_PRINTS("a", -1, "a%2147483648d", 1);
  EXPECT_PRINTS("a", -1, "a%4294967301d", 1);
  EXPECT_PRINTS("", -1, "%.2147483648d", 1);
  EXPECT_PRINTS("", -1, "%.99999999999999999999s", "abc");
  EXPECT_PRINTS("", -1, "%*d", INT_MIN, 1);
  EXPECT_PRINTS("", -1, "%*0d", INT_MAX, 1);
  // The sign's extra byte would take the text past an int.
  EXPECT_PRINTS("", -1, "%.2147483647d", -1);
  EXPECT_PRINTS("", -1, "%.*d", INT_MAX, -5);
  // Within an int, a negative precision from a star is as good as none.
  EXPECT_CONVERTS("7", "%.*d", INT_MIN, 7);
}

}  // namespace
