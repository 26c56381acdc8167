// SPDX-License-Identifier: MIT
#include "zu_sink.h"

namespace zu::detail {

namespace {

// The pieces held, if any, handed to the caller's function; a stop leaves errno as the
// function left it, since it knows why it stopped.
bool hand_to_callback(Sink *sink, size_t) noexcept {
  const auto held = static_cast<size_t>(sink->at - sink->start);
  sink->at = sink->start;
  return held == 0 || sink->callback(sink->context, sink->start, held) == 0;
}

}  // namespace

Sink callback_sink(zu_put_function put, void *context, char *pieces) noexcept {
  Sink sink;
  sink.at = sink.start = pieces;
  sink.end = pieces + kPieceBytes;
  sink.make_room = hand_to_callback;
  sink.piece_per_word = true;
  sink.callback = put;
  sink.context = context;
  return sink;
}

}  // namespace zu::detail
