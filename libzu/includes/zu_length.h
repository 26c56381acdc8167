// SPDX-License-Identifier: MIT
// zu_strlen in a form the compiler can inline. Its own file defines it from this, and the
// engine calls this: it measures short texts some eighty times in one call, where a call
// would cost as much as the work.
#ifndef ZU_LENGTH_H
#define ZU_LENGTH_H

#include <stddef.h>

namespace zu {

// zu_strlen. A plain byte loop; in this form GCC keeps it one, rather than calling the C
// library's strlen, whose own cost is more than the few bytes the engine measures.
inline size_t length_of(const char *str) noexcept {
  const char *end = str;
  while (*end != '\0') end++;
  return static_cast<size_t>(end - str);
}

}  // namespace zu

#endif
