// SPDX-License-Identifier: MIT
#include "peers.h"

#include <fmt/format.h>
#include <stb_sprintf.h>
#include <stdio.h>
#include <string.h>

#include "libzu.h"

namespace {

// format_to_n stores no terminator: one is added, as the others store theirs.
template <class... Arguments>
int fmt_format(char *buffer, size_t size, const char *format, const Arguments &...arguments) {
  // One byte is held back for the terminator, so size must be at least 1: at 0 the subtraction
  // would wrap round to the largest size_t.
  const auto result = fmt::format_to_n(buffer, size - 1, fmt::runtime(format), arguments...);
  *result.out = '\0';
  // result.size counts the whole text, cut or not, as snprintf's result does: 10 characters into 8
  // bytes store 7 and a NUL, and return 10.
  return static_cast<int>(result.size);
}

}  // namespace

// The empty format is a kind of its own, which the format check would warn of.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-zero-length"
#define ZU_PEER_FUNCTIONS(kind, TABLE, ...)                                              \
  extern "C" int format_zu_##kind(char *buffer, size_t size) {                           \
    return zu_snprintf(buffer, size, ZU_KIND_FORMAT(TABLE) ZU_KIND_ARGUMENTS(TABLE));    \
  }                                                                                      \
  extern "C" int format_snprintf_##kind(char *buffer, size_t size) {                     \
    return snprintf(buffer, size, ZU_KIND_FORMAT(TABLE) ZU_KIND_ARGUMENTS(TABLE));       \
  }                                                                                      \
  extern "C" int format_stb_##kind(char *buffer, size_t size) {                          \
    return stbsp_snprintf(buffer, static_cast<int>(size),                                \
                          ZU_KIND_STB_FORMAT(TABLE) ZU_KIND_ARGUMENTS(TABLE));           \
  }                                                                                      \
  extern "C" int format_fmt_##kind(char *buffer, size_t size) {                          \
    return fmt_format(buffer, size, ZU_KIND_FMT_FORMAT(TABLE) ZU_KIND_ARGUMENTS(TABLE)); \
  }
ZU_KINDS(ZU_PEER_FUNCTIONS)
#pragma GCC diagnostic pop

namespace zu_bench {

// The four functions are stored by position, so their order must match kLibraryNames, and
// kYardstick must keep pointing at snprintf.
#define ZU_KIND_ENTRY(kind, TABLE, label) \
  {#kind, label, {format_zu_##kind, format_snprintf_##kind, format_stb_##kind, format_fmt_##kind}},
const Kind kKinds[] = {ZU_KINDS(ZU_KIND_ENTRY)};
const size_t kKindCount = sizeof kKinds / sizeof kKinds[0];

// Takes the first library's output as the expected one and holds the other three to it, going on
// after a mismatch so that one run reports them all.
bool libraries_agree() {
  bool agree = true;
  for (size_t k = 0; k < kKindCount; k++) {
    char expected[kBufferSize] = {};
    char made[kBufferSize] = {};
    const int expected_length = kKinds[k].print[0](expected, sizeof expected);
    for (size_t library = 1; library < kLibraryCount; library++) {
      // The tests run left to right: the length is known to be non-negative and to leave room for
      // the terminator before memcmp reads length + 1 bytes.
      const int length = kKinds[k].print[library](made, sizeof made);
      // The terminator is compared too.
      if (length == expected_length && length >= 0 && static_cast<size_t>(length) < sizeof made &&
          memcmp(made, expected, static_cast<size_t>(length) + 1) == 0) {
        continue;
      }
      fprintf(stderr, "%s: %s made %d bytes \"%s\", %s made %d bytes \"%s\"\n", kKinds[k].name,
              kLibraryNames[0], expected_length, expected, kLibraryNames[library], length, made);
      agree = false;
    }
  }
  return agree;
}

}  // namespace zu_bench
