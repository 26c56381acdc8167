// SPDX-License-Identifier: MIT
#include "libzu.h"
#include "zu_length.h"
#include "zu_text_of.h"

// Measures src first, then has text_of make the copy from that length.
char *zu_strdup(const char *src) noexcept {
  return zu::detail::text_of(src, zu::detail::length_of(src));
}
