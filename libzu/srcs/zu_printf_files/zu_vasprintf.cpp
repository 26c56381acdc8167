// SPDX-License-Identifier: MIT
#include <errno.h>
#include <stdlib.h>

#include "zu_sink.h"

namespace {

// The stored text, terminated, in a block of exactly its length and the terminator: the
// growing block cut down to it (an empty output has made no block yet). Null when out of
// memory, the growing block freed.
char *exact_string(const zu::detail::BlockSink &block) noexcept {
  const auto stored = static_cast<size_t>(block.at - block.block);
  auto *text = static_cast<char *>(realloc(block.block, stored + 1));
  if (text == nullptr) {
    free(block.block);
    return nullptr;
  }
  text[stored] = '\0';
  return text;
}

}  // namespace

int zu_vasprintf(char **out, const char *format, va_list ap) noexcept {
  const int errno_before = errno;
  zu::detail::BlockSink to_block = zu::detail::growing_block_sink();
  va_list args;
  va_copy(args, ap);
  const int length = zu::detail::print_to(&to_block, format, &args);
  va_end(args);
  if (length < 0) {
    free(to_block.block);
    *out = nullptr;
    return -1;
  }
  *out = exact_string(to_block);
  if (*out == nullptr) return -1;
  errno = errno_before;
  return length;
}
