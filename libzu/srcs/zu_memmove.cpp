// SPDX-License-Identifier: MIT
#include <stdint.h>

#include "libzu.h"

namespace {

// Eight bytes at a time, loaded whole before they are stored: a block that overlaps the
// one it is copied from is read ahead of the bytes the copy overwrites.
using Word = uint64_t;

inline void copy_word(unsigned char *to, const unsigned char *from) noexcept {
  Word word;
  __builtin_memcpy(&word, from, sizeof word);
  __builtin_memcpy(to, &word, sizeof word);
}

}  // namespace

void *zu_memmove(void *dst, const void *src, size_t len) noexcept {
  auto *to = static_cast<unsigned char *>(dst);
  const auto *from = static_cast<const unsigned char *>(src);
  // Compared as addresses: the two blocks need not belong to one array.
  const auto to_address = reinterpret_cast<uintptr_t>(to);
  const auto from_address = reinterpret_cast<uintptr_t>(from);
  if (to_address == from_address) return dst;
  if (from_address < to_address) {
    // Moving up: copy from the end, so each byte is read before it is overwritten.
    for (; len >= sizeof(Word); len -= sizeof(Word)) {
      copy_word(to + len - sizeof(Word), from + len - sizeof(Word));
    }
    for (; len > 0; len--) to[len - 1] = from[len - 1];
  } else {
    size_t i = 0;
    for (; len - i >= sizeof(Word); i += sizeof(Word)) copy_word(to + i, from + i);
    for (; i < len; i++) to[i] = from[i];
  }
  return dst;
}
