// SPDX-License-Identifier: MIT
#include "zu_printf.h"

int zu_vdprintf(int fd, const char *format, va_list ap) noexcept {
  zu::Output to_fd{.put = zu::put_to_fd, .fd = fd};
  return zu::print_to(&to_fd, format, ap);
}
