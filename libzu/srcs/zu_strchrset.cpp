// SPDX-License-Identifier: MIT
#include "libzu.h"
#include "zu_search.h"

char *zu_strchrset(const char *s, const char *set) noexcept {
  // Only non-NUL characters of set are tried, so the terminator of s never matches.
  return zu::detail::find_any(s, set);
}
