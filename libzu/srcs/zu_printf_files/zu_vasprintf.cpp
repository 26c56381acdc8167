// SPDX-License-Identifier: MIT
#include <stdlib.h>

#include "zu_printf.h"

namespace {

// The stored text, terminated, in a block of exactly its length and the terminator: the
// growing block itself when it has that size, else a copy, and the growing block freed.
// Null when out of memory.
char *exact_string(zu::detail::Output *out) noexcept {
  char *text = out->buffer;
  if (out->capacity != out->stored + 1) {
    text = static_cast<char *>(malloc(out->stored + 1));
    if (text != nullptr) zu_memmove(text, out->buffer, out->stored);
    free(out->buffer);
  }
  if (text != nullptr) text[out->stored] = '\0';
  return text;
}

}  // namespace

int zu_vasprintf(char **out, const char *format, va_list ap) noexcept {
  zu::detail::Output to_block{.put = zu::detail::put_in_growing_block};
  const int length = zu::detail::print_to(&to_block, format, ap);
  if (length < 0) {
    free(to_block.buffer);
    *out = nullptr;
    return -1;
  }
  *out = exact_string(&to_block);
  return *out == nullptr ? -1 : length;
}
