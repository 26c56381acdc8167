// SPDX-License-Identifier: MIT
#include <limits.h>
#include <stdlib.h>

#include "zu_printf.h"

namespace {

// Small results start with this much room, so that their first words need no growth.
constexpr size_t kFirstCapacity = 64;

bool grow(zu::Output *out, size_t needed) noexcept {
  const size_t capacity = zu::grown_capacity(out->capacity, needed);
  auto *block = static_cast<char *>(malloc(capacity));
  if (block == nullptr) return false;
  zu_memmove(block, out->buffer, out->stored);
  free(out->buffer);
  out->buffer = block;
  out->capacity = capacity;
  return true;
}

bool put_in_growing_block(zu::Output *out, const char *text, int size) noexcept {
  // Room for the terminator too, which the exact block will need.
  const size_t needed = out->stored + static_cast<size_t>(size) + 1;
  if (needed > out->capacity && !grow(out, needed)) return false;
  zu_memmove(out->buffer + out->stored, text, static_cast<size_t>(size));
  out->stored += static_cast<size_t>(size);
  return true;
}

// The stored text, terminated, in a block of exactly its length and the terminator; the
// growing block is freed or becomes it. Null when out of memory.
char *exact_text(zu::Output *out) noexcept {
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

size_t zu::grown_capacity(size_t capacity, size_t needed) noexcept {
  // A result is at most INT_MAX bytes: doubling never goes past it and its terminator.
  constexpr size_t kLongest = size_t{INT_MAX} + 1;
  size_t grown = capacity < kFirstCapacity / 2 ? kFirstCapacity : 2 * capacity;
  if (grown > kLongest) grown = kLongest;
  return grown < needed ? needed : grown;
}

int zu_vasprintf(char **out, const char *format, va_list ap) noexcept {
  zu::Output to_block{.put = put_in_growing_block};
  const int length = zu::print_to(&to_block, format, ap);
  if (length < 0) {
    free(to_block.buffer);
    *out = nullptr;
    return -1;
  }
  *out = exact_text(&to_block);
  return *out == nullptr ? -1 : length;
}

int zu_asprintf(char **out, const char *format, ...) noexcept {
  va_list ap;
  va_start(ap, format);
  const int length = zu_vasprintf(out, format, ap);
  va_end(ap);
  return length;
}
