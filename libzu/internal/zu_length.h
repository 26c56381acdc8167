// SPDX-License-Identifier: MIT
// zu_strlen in a form the compiler can inline. Its own file defines it from this, and the
// engine calls this: it measures short texts some eighty times in one call, where a call
// would cost as much as the work.
#ifndef ZU_LENGTH_H
#define ZU_LENGTH_H

#include <stddef.h>
#include <string.h>

namespace zu::detail {

// zu_strlen. A plain byte loop; in this form GCC keeps it one, rather than calling the C
// library's strlen, whose own cost is more than the few bytes the engine measures.
inline size_t length_of(const char *str) noexcept {
  const char *end = str;
  while (*end != '\0') end++;
  return static_cast<size_t>(end - str);
}

// zu_strlen for a text that may be long (a %s argument): the C library's strlen, which
// reads a vector at a time and never faults past the terminator (nor does
// AddressSanitizer or valgrind report it: both check strlen by its contract, not by its
// reads). A byte loop of our own measured the first bytes for less than the call only
// when a text is a few bytes long; over every %s the call costs less. strlen is
// async-signal-safe (POSIX.1-2008, Technical Corrigendum 2), as the engine must be.
inline size_t length_of_text(const char *str) noexcept {
  return strlen(str);
}

}  // namespace zu::detail

#endif
