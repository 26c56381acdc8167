// SPDX-License-Identifier: MIT
#include <stdlib.h>

#include "zu_printf.h"

namespace zu::detail {

int put_word(Output *out, char *s, char *type, int size) noexcept {
  // NUL bytes are handed on too: a %c of the character 0 counts one in size.
  const bool taken = size <= 0 || out->put(out, s, size);
  free(type);
  free(s);
  if (!taken) return -1;
  return size > 0 ? size : 0;
}

}  // namespace zu::detail
