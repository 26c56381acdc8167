// SPDX-License-Identifier: MIT
// A heap copy of text, for the tests and the fuzz targets.
#ifndef ZU_TESTS_HEAP_COPY_H
#define ZU_TESTS_HEAP_COPY_H

#include <stdlib.h>
#include <string.h>

#include <string_view>

namespace zu_test {

// text and a terminator in a block of exactly their size, so that a sanitizer sees any
// read beyond the terminator. NUL bytes inside text are copied as they are.
inline char *heap_copy(std::string_view text) {
  auto *copy = static_cast<char *>(malloc(text.size() + 1));
  if (copy == nullptr) abort();
  memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

}  // namespace zu_test

#endif
