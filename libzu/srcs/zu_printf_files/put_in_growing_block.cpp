// SPDX-License-Identifier: MIT
#include <limits.h>
#include <stdlib.h>

#include "zu_printf.h"

namespace {

// Small results start with this much room, so that their first words need no growth.
constexpr size_t kFirstCapacity = 64;
// A result is at most INT_MAX bytes, so the block never needs more than this.
constexpr size_t kLongest = size_t{INT_MAX} + 1;

// Doubled, so that a long result is copied a few times, not once a word; never beyond
// the longest block, and never short of needed.
size_t grown_capacity(size_t capacity, size_t needed) noexcept {
  size_t grown = capacity < kFirstCapacity / 2 ? kFirstCapacity : 2 * capacity;
  if (grown > kLongest) grown = kLongest;
  return grown < needed ? needed : grown;
}

// The stored bytes move to a new block, so that a failure leaves the old one whole.
bool grow(zu::detail::Output *out, size_t needed) noexcept {
  const size_t capacity = grown_capacity(out->capacity, needed);
  auto *block = static_cast<char *>(malloc(capacity));
  if (block == nullptr) return false;
  zu_memmove(block, out->buffer, out->stored);
  free(out->buffer);
  out->buffer = block;
  out->capacity = capacity;
  return true;
}

}  // namespace

bool zu::detail::put_in_growing_block(Output *out, const char *text, int size) noexcept {
  // Room for the terminator too, which the finished string will need.
  const size_t needed = out->stored + static_cast<size_t>(size) + 1;
  if (needed > out->capacity && !grow(out, needed)) return false;
  zu_memmove(out->buffer + out->stored, text, static_cast<size_t>(size));
  out->stored += static_cast<size_t>(size);
  return true;
}
