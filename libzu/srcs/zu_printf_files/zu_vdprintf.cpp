// SPDX-License-Identifier: MIT
#include "zu_printf.h"

int zu_vdprintf(int fd, const char *format, va_list ap) noexcept {
  zu::detail::Output to_fd{.put = zu::detail::put_to_fd, .fd = fd};
  return zu::detail::print_to(&to_fd, format, ap);
}
