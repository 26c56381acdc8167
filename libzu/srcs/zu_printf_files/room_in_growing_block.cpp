// SPDX-License-Identifier: MIT
#include <limits.h>
#include <stdlib.h>

#include "zu_sink.h"

namespace zu::detail {

namespace {

// Small results start with this much room, so that their first words need no growth.
constexpr size_t kFirstCapacity = 64;
// A result is at most INT_MAX bytes and its terminator, so the block never needs more.
constexpr size_t kLongest = size_t{INT_MAX} + 1;

// Half as large again, so that a long result is moved a few dozen times, not once a word,
// and the block is never more than half as large again as what it holds; never beyond the
// longest block, and never short of needed.
size_t grown_capacity(size_t capacity, size_t needed) noexcept {
  size_t grown = capacity < kFirstCapacity ? kFirstCapacity : capacity + capacity / 2;
  if (grown > kLongest) grown = kLongest;
  return grown < needed ? needed : grown;
}

}  // namespace

// Room for wanted bytes more and the terminator. realloc leaves the block whole when it
// fails; a large block it moves by remapping its pages, with no second copy of it.
bool room_in_growing_block(Sink *sink, size_t wanted) noexcept {
  auto *growing = static_cast<BlockSink *>(sink);
  const auto stored = static_cast<size_t>(growing->at - growing->block);
  const size_t capacity = grown_capacity(growing->capacity, stored + wanted + 1);
  auto *block = static_cast<char *>(realloc(growing->block, capacity));
  if (block == nullptr) return false;
  growing->block = growing->start = block;
  growing->at = block + stored;
  growing->end = block + capacity - 1;
  growing->capacity = capacity;
  return true;
}

}  // namespace zu::detail
