// SPDX-License-Identifier: MIT
#include "libzu.h"
#include "zu_length.h"

// Public entry to length_of, the same count that zu_strdup copies by.
size_t zu_strlen(const char *str) noexcept {
  return zu::detail::length_of(str);
}
