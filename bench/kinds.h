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

// One conversion and nothing else: what a call costs around its one word.
#define ZU_SINGLE_INT(X, P) X("%d", "{}", 4242)

// No word at all: the call's own cost.
#define ZU_EMPTY(X, P) X("", "")

// A response head, text with no conversion.
#define ZU_TEXT_ONLY(X, P)                                   \
  X("HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n" \
    "Content-Length: 0\r\nConnection: close\r\n\r\n",        \
    "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n" \
    "Content-Length: 0\r\nConnection: close\r\n\r\n")

// A line of a hex dump: the offset, then 16 bytes, each a one-byte zero pad or none.
#define ZU_HEX_DUMP(X, P)         \
  X("%08lx:", "{:08x}:", 0x1f0ul) \
  X(" %02x", " {:02x}", 0x48u)    \
  X(" %02x", " {:02x}", 0x65u)    \
  X(" %02x", " {:02x}", 0x6cu)    \
  X(" %02x", " {:02x}", 0x0u)     \
  X(" %02x", " {:02x}", 0x6fu)    \
  X(" %02x", " {:02x}", 0x2cu)    \
  X(" %02x", " {:02x}", 0x9u)     \
  X(" %02x", " {:02x}", 0x77u)    \
  X(" %02x", " {:02x}", 0x6fu)    \
  X(" %02x", " {:02x}", 0x72u)    \
  X(" %02x", " {:02x}", 0x6cu)    \
  X(" %02x", " {:02x}", 0xdu)     \
  X(" %02x", " {:02x}", 0x21u)    \
  X(" %02x", " {:02x}", 0xau)     \
  X(" %02x", " {:02x}", 0xffu)    \
  X(" %02x\n", " {:02x}\n", 0x7u)

// A zero-padded date and time.
#define ZU_TIMESTAMP(X, P)   \
  X("%04d-", "{:04}-", 2026) \
  X("%02d-", "{:02}-", 12)   \
  X("%02d ", "{:02} ", 5)    \
  X("%02d:", "{:02}:", 22)   \
  X("%02d:", "{:02}:", 7)    \
  X("%02d\n", "{:02}\n", 9)

// Strings cut to a precision, one of them padded on the right: a column of names.
#define ZU_STRING_PRECISIONS(X, P)       \
  X("%.8s ", "{:.8} ", "configuration")  \
  X("%-12.4s|", "{:<12.4}|", "abcdefgh") \
  X("%.8s ", "{:.8} ", "tiny")           \
  X("%-12.4s\n", "{:<12.4}\n", "listening")

#define ZU_HUGE_STRING(X, P) X("%s\n", "{}\n", zu_bench::kHugeString.data())

// A web server's access log line: 17 conversions, strings, zero-padded fields, a long.
#define ZU_ACCESS_LOG(X, P)                       \
  X("%s ", "{} ", "192.168.1.20")                 \
  X("- %s ", "- {} ", "alice")                    \
  X("[%02d/", "[{:02}/", 5)                       \
  X("%s/", "{}/", "Dec")                          \
  X("%04d:", "{:04}:", 2026)                      \
  X("%02d:", "{:02}:", 22)                        \
  X("%02d:", "{:02}:", 7)                         \
  X("%02d ", "{:02} ", 9)                         \
  X("%s] ", "{}] ", "+0000")                      \
  X("\"%s ", "\"{} ", "GET")                      \
  X("%s ", "{} ", "/index.html")                  \
  X("HTTP/%d.", "HTTP/{}.", 1)                    \
  X("%d\" ", "{}\" ", 1)                          \
  X("%d ", "{} ", 200)                            \
  X("%lu ", "{} ", 5316ul)                        \
  X("\"%s\" ", "\"{}\" ", "https://example.org/") \
  X("\"%s\"\n", "\"{}\"\n", "Mozilla/5.0 (X11; Linux x86_64)")

// A compiler's diagnostic: file, line, column, severity and message.
#define ZU_DIAGNOSTIC(X, P)          \
  X("%s:", "{}:", "srcs/server.cpp") \
  X("%d:", "{}:", 142)               \
  X("%d: ", "{}: ", 17)              \
  X("%s: ", "{}: ", "error")         \
  X("%s\n", "{}\n", "expected ';' before '}' token")

// K(name, table, what it is) for each kind.
#define ZU_KINDS(K)                                                                          \
  K(mix, ZU_MIX, "the mix: 17 words, flags, fields, every conversion")                       \
  K(small_ints, ZU_SMALL_INTS, "four %d of small ints")                                      \
  K(large_ints, ZU_LARGE_INTS, "four %d of large ints")                                      \
  K(log_line, ZU_LOG_LINE, "a log line: %s, %5d, %-10s, %08x")                               \
  K(pointers_and_hex, ZU_POINTERS_AND_HEX, "pointers and hexadecimal, '#' and zero padding") \
  K(stars, ZU_STARS, "star fields for width and precision")                                  \
  K(literal_text, ZU_LITERAL_TEXT, "200 bytes of literal text around one %d")                \
  K(long_string, ZU_LONG_STRING, "one %s of a 4 KB string")                                  \
  K(single_int, ZU_SINGLE_INT, "a single %d")                                                \
  K(empty, ZU_EMPTY, "the empty format")                                                     \
  K(text_only, ZU_TEXT_ONLY, "90 bytes of literal text, no conversion")                      \
  K(hex_dump, ZU_HEX_DUMP, "a hex dump line: %08lx, then 16 x %02x")                         \
  K(timestamp, ZU_TIMESTAMP, "a date and time, %04d-%02d-%02d %02d:%02d:%02d")               \
  K(string_precisions, ZU_STRING_PRECISIONS, "strings with precisions, %.8s and %-12.4s")    \
  K(huge_string, ZU_HUGE_STRING, "one %s of a 64 KiB string")                                \
  K(access_log, ZU_ACCESS_LOG, "an access log line: 17 conversions")                         \
  K(diagnostic, ZU_DIAGNOSTIC, "a compiler's diagnostic: %s:%d:%d: %s: %s")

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

// length lower-case letters, NUL-terminated.
template <size_t length>
constexpr std::array<char, length + 1> letters() {
  std::array<char, length + 1> text{};
  for (size_t i = 0; i < length; i++) text[i] = static_cast<char>('a' + i % 26);
  return text;
}
inline constexpr auto kLongString = letters<4096>();
inline constexpr auto kHugeString = letters<65536>();

// Large enough for the output of every kind: nothing is cut off, so every library makes
// and stores every byte.
inline constexpr size_t kBufferSize = kHugeString.size() + 4096;

}  // namespace zu_bench

#endif
