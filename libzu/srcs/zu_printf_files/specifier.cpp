// SPDX-License-Identifier: MIT
#include <stdlib.h>

#include "zu_printf.h"

namespace zu::detail {

// Splits "%-5ld" in place: s keeps "%-5" and the returned copy holds "ld". Null also stands for
// plain text, a lone '%' or "%%".
char *specifier(char *s) noexcept {
  if (s[0] != '%' || s[1] == '\0') return nullptr;
  if (s[1] == '%') {
    s[1] = '\0';
    return nullptr;
  }
  size_t i = 1;
  while (in_class(s[i], kHeadChars)) i++;
  char *type = zu_strdup(s + i);
  if (type == nullptr) return nullptr;
  for (size_t k = i; s[k] != '\0'; k++) s[k] = '\0';
  return type;
}

}  // namespace zu::detail
