// SPDX-License-Identifier: MIT
#include "zu_sink.h"

namespace zu::detail {

// The pieces held, if any, handed to the caller's function; a stop leaves errno as the
// function left it, since it knows why it stopped.
bool room_for_callback(Sink *window, size_t) noexcept {
  auto *sink = static_cast<CallbackSink *>(window);
  const auto held = static_cast<size_t>(sink->at - sink->start);
  sink->at = sink->start;
  return held == 0 || sink->callback(sink->context, sink->start, held) == 0;
}

}  // namespace zu::detail
