// SPDX-License-Identifier: MIT
#include "zu_sink.h"

int zu_vsnprintf(char *buf, size_t n, const char *format, va_list ap) noexcept {
  return zu::detail::print_to_buffer(buf, n, format, ap);
}
