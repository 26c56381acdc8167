// SPDX-License-Identifier: MIT
#include "zu_sink.h"

namespace zu::detail {

namespace {

// Once the buffer is full, the window is the spare one, emptied each time it fills: what
// does not fit only counts in the length.
bool spill(Sink *sink, size_t) noexcept {
  if (sink->at != sink->end) return true;
  sink->at = sink->start = sink->spare;
  sink->end = sink->spare + kPieceBytes;
  return true;
}

}  // namespace

Sink buffer_sink(char *block, size_t capacity, char *spare) noexcept {
  Sink sink;
  sink.at = sink.start = block;
  // Up to the terminator's byte; a buffer of no bytes has no room at all.
  sink.end = capacity == 0 ? block : block + capacity - 1;
  sink.make_room = spill;
  sink.block = block;
  sink.capacity = capacity;
  sink.spare = spare;
  return sink;
}

char *buffer_terminator(const Sink &sink) noexcept {
  return sink.start == sink.block ? sink.at : sink.block + sink.capacity - 1;
}

}  // namespace zu::detail
