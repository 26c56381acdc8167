// SPDX-License-Identifier: MIT
#include "libzu.h"
#include "zu_search.h"

char *zu_strchr(const char *s, int c) noexcept {
  // One pass, the terminator included: zu_strchr(s, 0) finds it. The string is not
  // measured first.
  return zu::detail::find_char(s, c);
}
