// SPDX-License-Identifier: MIT
// zu_atoi over arbitrary text, against a model that reads the number in 128 bits.
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "fuzz_support.h"
#include "libzu.h"

namespace {

// White space, one sign, digits; outside the signed 64-bit range -1 (no '-') or 0 (after
// '-'); inside it the low 32 bits of the value.
int model_atoi(const unsigned char *s) {
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) s++;
  const bool negative = *s == '-';
  if (*s == '-' || *s == '+') s++;
  const unsigned __int128 limit =
      negative ? (unsigned __int128)1 << 63 : ((unsigned __int128)1 << 63) - 1;
  unsigned __int128 magnitude = 0;
  for (; *s >= '0' && *s <= '9'; s++) {
    magnitude = magnitude * 10 + (*s - '0');
    if (magnitude > limit) return negative ? 0 : -1;
  }
  const auto value = static_cast<uint64_t>(negative ? 0 - magnitude : magnitude);
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // A block of exactly the text and its terminator: any read beyond it is caught.
  char *text = zu_fuzz::heap_copy({reinterpret_cast<const char *>(data), size});
  const int expected = model_atoi(reinterpret_cast<const unsigned char *>(text));
  const int got = zu_atoi(text);
  free(text);
  if (got != expected) {
    zu_fuzz::require(false, "zu_atoi differs from the model",
                     {{"zu_atoi", std::to_string(got)}, {"model", std::to_string(expected)}});
  }
  return 0;
}
