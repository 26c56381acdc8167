// SPDX-License-Identifier: MIT
#include <stdlib.h>

#include "zu_printf.h"

namespace zu::detail {

// Needs a '*' in *string, whose byte makes room for the terminator: "%*" with 12 takes 2 + 2 bytes
// for "%12". On failure *string stays as it was.
int zu_expand_star(int nbr, char **string) noexcept {
  const char *head = *string;
  char *n = zu_itoa(nbr);
  if (n == nullptr) return 0;
  const size_t digits = zu_strlen(n);
  // The head with one '*' replaced by the digits, and the terminator.
  auto *expanded = static_cast<char *>(zu_memalloc(digits + zu_strlen(head)));
  if (expanded == nullptr) {
    free(n);
    return 0;
  }
  size_t to = 0;
  bool replaced = false;
  for (const char *from = head; *from != '\0'; from++) {
    // A second '*' is copied as is, for zu_convert's next call with the next argument.
    if (*from == '*' && !replaced) {
      zu_memmove(expanded + to, n, digits);
      to += digits;
      replaced = true;
    } else {
      expanded[to++] = *from;
    }
  }
  free(n);
  free(*string);
  *string = expanded;
  return 1;
}

}  // namespace zu::detail
