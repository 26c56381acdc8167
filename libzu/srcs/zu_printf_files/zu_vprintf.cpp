// SPDX-License-Identifier: MIT
#include <unistd.h>

#include "libzu.h"

// Prints to standard output by passing its descriptor to zu_vdprintf.
int zu_vprintf(const char *string, va_list ap) noexcept {
  return zu_vdprintf(STDOUT_FILENO, string, ap);
}
