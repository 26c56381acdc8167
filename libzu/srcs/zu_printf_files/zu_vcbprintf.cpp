// SPDX-License-Identifier: MIT
#include <errno.h>

#include "zu_printf.h"

int zu_vcbprintf(zu_put_function put, void *context, const char *format, va_list ap) noexcept {
  if (put == nullptr) {
    errno = EINVAL;
    return -1;
  }
  // A stop leaves errno as put left it: the caller's function knows why it stopped.
  zu::detail::Output to_callback{
      .put = zu::detail::put_to_callback, .callback = put, .context = context};
  return zu::detail::print_to(&to_callback, format, ap);
}
