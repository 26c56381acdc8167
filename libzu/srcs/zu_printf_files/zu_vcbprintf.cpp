// SPDX-License-Identifier: MIT
#include <errno.h>

#include "zu_sink.h"

// Formats through a stack buffer whose pieces go to the caller's function; hand_on_rest settles
// the result, also after a negative length.
int zu_vcbprintf(zu_put_function put, void *context, const char *format, va_list ap) noexcept {
  if (put == nullptr) {
    errno = EINVAL;
    return -1;
  }
  const int errno_before = errno;
  char pieces[zu::detail::kPieceBytes];
  zu::detail::CallbackSink to_callback = zu::detail::callback_sink(put, context, pieces);
  va_list args;
  // print_to takes its list by address, so a copy keeps the caller's ap where it was.
  va_copy(args, ap);
  const int length = zu::detail::print_to(&to_callback, format, &args);
  va_end(args);
  return zu::detail::hand_on_rest(&to_callback, length, errno_before);
}
