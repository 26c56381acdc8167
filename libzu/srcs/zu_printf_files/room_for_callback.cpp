// SPDX-License-Identifier: MIT
#include "zu_sink.h"

namespace zu::detail {

// The pieces held, if any, handed to the caller's function; a stop leaves errno as the
// function left it, since it knows why it stopped.
bool room_for_callback(Sink *sink, size_t /*wanted*/) noexcept {
  auto *callback = static_cast<CallbackSink *>(sink);
  const auto held = static_cast<size_t>(callback->at - callback->start);
  callback->at = callback->start;
  return held == 0 || callback->callback(callback->context, callback->start, held) == 0;
}

}  // namespace zu::detail
