// SPDX-License-Identifier: MIT
#include <errno.h>

#include "zu_sink.h"

int zu::detail::hand_on_rest(Sink *sink, int length, int errno_before) noexcept {
  const int failure = errno;
  if (!sink->make_room(sink, 0)) return -1;
  errno = length < 0 ? failure : errno_before;
  return length;
}
