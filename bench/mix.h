// SPDX-License-Identifier: MIT
// The representative mix of conversion words: flags, widths, precisions, stars, length
// letters and every conversion letter, each with its argument. Every word means the same
// to zu_printf and to the C library's printf, so the compiler checks both ways of calling.
// ZU_MIX(X) expands X(word, arguments...) once for each word.
#ifndef ZU_BENCH_MIX_H
#define ZU_BENCH_MIX_H

#include <limits.h>

#define ZU_MIX(X)                \
  X("%d", 42)                    \
  X("%-8i", -1234)               \
  X("%+05d", 37)                 \
  X("% d", 7)                    \
  X("%.5u", 123u)                \
  X("%lu", ULONG_MAX)            \
  X("%ld", LONG_MIN)             \
  X("%#x", 255u)                 \
  X("%08X", 0xbeefu)             \
  X("%lx", 0xdeadbeefcafeul)     \
  X("%c", 'A')                   \
  X("%-3c", 'z')                 \
  X("%s", "hello")               \
  X("%10.3s", "abcdef")          \
  X("%p", zu_bench::kMixPointer) \
  X("%*d", 6, 99)                \
  X("%.*d", 4, 7)                \
  X("%%")

namespace zu_bench {

// What the mix's %p points at.
inline char kMixTarget[1];
inline void *const kMixPointer = kMixTarget;

}  // namespace zu_bench

// The whole mix as one format, its words separated by spaces, and its arguments in order.
#define ZU_MIX_WORD(word, ...) word " "
#define ZU_MIX_ARGUMENTS(word, ...) __VA_OPT__(, __VA_ARGS__)
#define ZU_MIX_FORMAT ZU_MIX(ZU_MIX_WORD) "\n"

#endif
