// SPDX-License-Identifier: MIT
// zu_memmove in a form the compiler can inline. Its own file defines it from this, and the
// engine calls this: it moves a few bytes at a time, dozens of times in one call, where a
// call and a byte loop would cost more than the bytes. Beside it, the copy by which the
// destinations store a text, and the run by which the engine pads a word.
#ifndef ZU_MOVE_H
#define ZU_MOVE_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace zu::detail {

namespace word_moves {

// Loads and stores of n bytes at once (n = 2, 4 or 8), at any alignment.
template <typename Word>
inline Word load_word(const unsigned char *from) noexcept {
  Word word;
  __builtin_memcpy(&word, from, sizeof word);
  return word;
}

template <typename Word>
inline void store_word(unsigned char *to, Word word) noexcept {
  __builtin_memcpy(to, &word, sizeof word);
}

// The first and the last sizeof(Word) bytes of a block of len bytes, len between one and
// two words: both loaded before either is stored, so the blocks may overlap.
template <typename Word>
inline void move_ends(unsigned char *to, const unsigned char *from, size_t len) noexcept {
  const Word first = load_word<Word>(from);
  const Word last = load_word<Word>(from + len - sizeof(Word));
  store_word(to, first);
  store_word(to + len - sizeof(Word), last);
}

}  // namespace word_moves

// zu_memmove: len bytes from src to dst, the blocks may overlap.
inline void *move_bytes(void *dst, const void *src, size_t len) noexcept {
  using word_moves::load_word;
  using word_moves::move_ends;
  using word_moves::store_word;
  auto *to = static_cast<unsigned char *>(dst);
  const auto *from = static_cast<const unsigned char *>(src);
  // Up to 16 bytes, every byte is loaded before any is stored.
  if (len <= 16) {
    if (len >= 8) {
      move_ends<uint64_t>(to, from, len);
    } else if (len >= 4) {
      move_ends<uint32_t>(to, from, len);
    } else if (len >= 2) {
      move_ends<uint16_t>(to, from, len);
    } else if (len == 1) {
      to[0] = from[0];
    }
    return dst;
  }
  // Eight bytes a step, in the direction that reads each byte before the copy overwrites
  // it; the last, partial step is a whole word loaded before the first store, so it reads
  // bytes that no store has touched. Compared as addresses: the blocks need not belong to
  // one array.
  constexpr size_t kWord = sizeof(uint64_t);
  if (reinterpret_cast<uintptr_t>(from) < reinterpret_cast<uintptr_t>(to)) {
    const uint64_t head = load_word<uint64_t>(from);
    for (size_t end = len; end > kWord; end -= kWord) {
      store_word(to + end - kWord, load_word<uint64_t>(from + end - kWord));
    }
    store_word(to, head);
  } else {
    const uint64_t tail = load_word<uint64_t>(from + len - kWord);
    for (size_t i = 0; len - i > kWord; i += kWord) {
      store_word(to + i, load_word<uint64_t>(from + i));
    }
    store_word(to + len - kWord, tail);
  }
  return dst;
}

// The length from which store_text leaves a copy to memcpy.
inline constexpr size_t kLongCopy = 17;

// n bytes of text into a buffer that the text never overlaps (the format's, an argument's
// or a text the engine made for the word, into the caller's buffer or the call's own), as
// the destinations store what they are handed. A text of more than 16 bytes is left to the
// C library's memcpy, a vector at a time; it is async-signal-safe (POSIX.1-2008, Technical
// Corrigendum 2), as the engine must be. A shorter one is two loads and two stores at most,
// for less than the call would cost. The shortest texts, a number's few digits or a word
// of text between two conversions, are told apart first: two or three bytes in two tests.
inline void store_text(char *to, const char *text, size_t n) noexcept {
  using word_moves::move_ends;
  auto *bytes = reinterpret_cast<unsigned char *>(to);
  const auto *from = reinterpret_cast<const unsigned char *>(text);
  if (n < 4) {
    if (n >= 2) {
      move_ends<uint16_t>(bytes, from, n);
    } else if (n == 1) {
      bytes[0] = from[0];
    }
  } else if (n >= kLongCopy) {
    memcpy(to, text, n);
  } else if (n >= 8) {
    move_ends<uint64_t>(bytes, from, n);
  } else {
    move_ends<uint32_t>(bytes, from, n);
  }
}

// n bytes of c at to, as the engine pads a word. Up to 16 bytes, two stores of a word of c
// that overlap as they must; a longer run is left to the C library's memset, which is
// async-signal-safe (POSIX.1-2008, Technical Corrigendum 2), as the engine must be.
inline void store_run(char *to, char c, size_t n) noexcept {
  using word_moves::store_word;
  auto *bytes = reinterpret_cast<unsigned char *>(to);
  const uint64_t run = 0x0101010101010101ULL * static_cast<unsigned char>(c);
  if (n > 16) {
    memset(to, c, n);
  } else if (n >= 8) {
    store_word(bytes, run);
    store_word(bytes + n - 8, run);
  } else if (n >= 4) {
    store_word(bytes, static_cast<uint32_t>(run));
    store_word(bytes + n - 4, static_cast<uint32_t>(run));
  } else if (n >= 2) {
    store_word(bytes, static_cast<uint16_t>(run));
    store_word(bytes + n - 2, static_cast<uint16_t>(run));
  } else if (n == 1) {
    bytes[0] = static_cast<unsigned char>(c);
  }
}

}  // namespace zu::detail

#endif
