// SPDX-License-Identifier: MIT
// The kinds of format that the benchmarks measure. Each kind is one table that expands
// X(printf word, {fmt} word, arguments...) once for each word: the words of a kind are its
// whole format, and every library gets the same arguments in the same order. The {fmt}
// word makes the same bytes as the printf word; where a star takes a field from the
// arguments, the {fmt} words of the kind name their arguments by index. P is the printf
// word of a pointer: "%p" for the C library and zu_snprintf, "0x%p" for stb_sprintf, whose
// %p prints 16 digits and no "0x" (the pointer has 16 digits).
#ifndef ZU_BENCH_KINDS_H
#define ZU_BENCH_KINDS_H

#include <limits.h>
#include <stddef.h>
#include <stdint.h>

#include <array>

// The representative mix: flags, widths, precisions, stars, length letters and every
// conversion letter, each word followed by a space.
#define ZU_MIX(X, P)                    \
  X("%d ", "{0} ", 42)                  \
  X("%-8i ", "{1:<8} ", -1234)          \
  X("%+05d ", "{2:+05} ", 37)           \
  X("% d ", "{3: } ", 7)                \
  X("%.5u ", "{4:05} ", 123u)           \
  X("%lu ", "{5} ", ULONG_MAX)          \
  X("%ld ", "{6} ", LONG_MIN)           \
  X("%#x ", "{7:#x} ", 255u)            \
  X("%08X ", "{8:08X} ", 0xbeefu)       \
  X("%lx ", "{9:x} ", 0xdeadbeefcafeul) \
  X("%c ", "{10} ", 'A')                \
  X("%-3c ", "{11:<3} ", 'z')           \
  X("%s ", "{12} ", "hello")            \
  X("%10.3s ", "{13:>10.3} ", "abcdef") \
  X(P " ", "{14} ", zu_bench::kPointer) \
  X("%*d ", "{16:{15}} ", 6, 99)        \
  X("%.*d ", "{18:0{17}} ", 4, 7)       \
  X("%% \n", "% \n")

#define ZU_SMALL_INTS(X, P) \
  X("%d ", "{} ", 7)        \
  X("%d ", "{} ", 42)       \
  X("%d ", "{} ", -3)       \
  X("%d\n", "{}\n", 128)

#define ZU_LARGE_INTS(X, P)   \
  X("%d ", "{} ", INT_MAX)    \
  X("%d ", "{} ", INT_MIN)    \
  X("%d ", "{} ", 1234567890) \
  X("%d\n", "{}\n", -987654321)

#define ZU_LOG_LINE(X, P)                 \
  X("%s ", "{} ", "2026-12-24T06:42:07Z") \
  X("pid %5d ", "pid {:5} ", 4242)        \
  X("%-10s", "{:<10}", "warning")         \
  X(" code %08x\n", " code {:08x}\n", 0xbeefu)

#define ZU_POINTERS_AND_HEX(X, P)      \
  X(P " ", "{} ", zu_bench::kPointer)  \
  X("%#x ", "{:#x} ", 0xcafeu)         \
  X("%#010x ", "{:#010x} ", 0xbeefu)   \
  X("%08lX ", "{:08X} ", 0xdeadbeeful) \
  X("%#lx\n", "{:#x}\n", 0x7fffdeadbeeful)

#define ZU_STARS(X, P)                       \
  X("%*d ", "{1:{0}} ", 8, 42)               \
  X("%-*d|", "{3:<{2}}|", 6, -7)             \
  X("%.*s ", "{5:.{4}} ", 3, "abcdef")       \
  X("%*.*s ", "{8:>{6}.{7}} ", 10, 2, "xyz") \
  X("%.*d\n", "{10:0{9}}\n", 5, 31)

// 100 bytes of literal text.
#define ZU_PROSE                                                                  \
  "Every literal byte of a format is copied as it stands to the output, as fast " \
  "as a plain copy can be."

#define ZU_LITERAL_TEXT(X, P) X(ZU_PROSE "%d" ZU_PROSE "\n", ZU_PROSE "{}" ZU_PROSE "\n", 2026)

#define ZU_LONG_STRING(X, P) X("%s\n", "{}\n", zu_bench::kLongString.data())

// K(name, table, what it is, the goal of zu_snprintf ÷ snprintf by instruction count)
// for each kind: the goal is tighter for the formats made mostly of conversions.
#define ZU_KINDS(K)                                                                          \
  K(mix, ZU_MIX, "the mix: 17 words, flags, fields, every conversion", "0.7")                \
  K(small_ints, ZU_SMALL_INTS, "four %d of small ints", "0.7")                               \
  K(large_ints, ZU_LARGE_INTS, "four %d of large ints", "0.7")                               \
  K(log_line, ZU_LOG_LINE, "a log line: %s, %5d, %-10s, %08x", "0.7")                        \
  K(pointers_and_hex, ZU_POINTERS_AND_HEX, "pointers and hexadecimal, '#' and zero padding", \
    "0.7")                                                                                   \
  K(stars, ZU_STARS, "star fields for width and precision", "0.7")                           \
  K(literal_text, ZU_LITERAL_TEXT, "200 bytes of literal text around one %d", "0.9")         \
  K(long_string, ZU_LONG_STRING, "one %s of a 4 KB string", "0.9")

// A kind's printf format, its {fmt} format and its arguments (with their leading comma).
#define ZU_PRINTF_WORD(word, fmt_word, ...) word
#define ZU_FMT_WORD(word, fmt_word, ...) fmt_word
#define ZU_WORD_ARGUMENTS(word, fmt_word, ...) __VA_OPT__(, __VA_ARGS__)
#define ZU_KIND_FORMAT(TABLE) TABLE(ZU_PRINTF_WORD, "%p")
#define ZU_KIND_STB_FORMAT(TABLE) TABLE(ZU_PRINTF_WORD, "0x%p")
#define ZU_KIND_FMT_FORMAT(TABLE) TABLE(ZU_FMT_WORD, "")
#define ZU_KIND_ARGUMENTS(TABLE) TABLE(ZU_WORD_ARGUMENTS, "")

namespace zu_bench {

// What the %p words print: never dereferenced, and with 16 hexadecimal digits.
inline void *const kPointer = reinterpret_cast<void *>(uintptr_t{0x7e57'ab1e'c0de'f00d});

// 4 KB of lower-case letters, NUL-terminated.
inline constexpr size_t kLongStringLength = 4096;
inline constexpr auto kLongString = [] {
  std::array<char, kLongStringLength + 1> text{};
  for (size_t i = 0; i < kLongStringLength; i++) text[i] = static_cast<char>('a' + i % 26);
  return text;
}();

// Large enough for the output of every kind: nothing is cut off, so every library makes
// and stores every byte.
inline constexpr size_t kBufferSize = 8192;

}  // namespace zu_bench

#endif
