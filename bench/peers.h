// SPDX-License-Identifier: MIT
// Every kind of format of kinds.h through each library, into a buffer of kBufferSize
// bytes: zu_snprintf, the C library's snprintf, stb_sprintf's stbsp_snprintf and {fmt}'s
// format_to_n with a run-time format. Each (library, kind) is a function of its own, with
// C linkage and its own name, format_<library>_<kind>, so that callgrind counts its calls
// apart from the others.
#ifndef ZU_BENCH_PEERS_H
#define ZU_BENCH_PEERS_H

#include <stddef.h>

#include "kinds.h"

namespace zu_bench {

// Stores the kind's output in buffer, of size bytes, as snprintf does: its length.
using Print = int (*)(char *buffer, size_t size);

inline constexpr size_t kLibraryCount = 4;
// The library every other is measured against: the C library's snprintf.
inline constexpr size_t kYardstick = 1;
// In the order of Kind::print; the first is the engine, the second the yardstick.
inline constexpr const char *kLibraryNames[kLibraryCount] = {"zu_snprintf", "snprintf",
                                                             "stb_sprintf", "fmt"};

struct Kind {
  const char *name;
  const char *label;
  Print print[kLibraryCount];
};

extern const Kind kKinds[];
extern const size_t kKindCount;

// Whether every library makes the same bytes and the same length for every kind; prints
// each disagreement to standard error.
bool libraries_agree();

}  // namespace zu_bench

#endif
