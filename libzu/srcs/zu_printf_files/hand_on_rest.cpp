// SPDX-License-Identifier: MIT
#include <errno.h>

#include "zu_sink.h"

int zu::detail::hand_on_rest(Sink *sink, int length, int errno_before) noexcept {
  if (length < 0) {
    // The engine's error, unless handing on fails, which came first in the output.
    const int failure = errno;
    if (sink->make_room(sink, 0)) errno = failure;
    return -1;
  }
  if (!sink->make_room(sink, 0)) return -1;
  errno = errno_before;
  return length;
}
