// SPDX-License-Identifier: MIT
// Where the engine's texts live. Every stage and every routine it calls that makes a text
// is one template over a Texts, which gives n bytes (take) and takes them back (give):
// - HeapTexts: each text a heap block of its own; the routines of the headers use it, so
//   that what they return is a block the caller frees;
// - RegionTexts: the driver's, a region on the call's own stack, emptied after every word,
//   with the heap only for a text that does not fit.
#ifndef ZU_TEXTS_H
#define ZU_TEXTS_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include "zu_move.h"

// Under AddressSanitizer the region's free bytes are poisoned, and each text is unpoisoned
// when it is taken, so that a stage that runs past its text is caught as on the heap.
#if defined(__SANITIZE_ADDRESS__)
#define ZU_POISON_REGION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZU_POISON_REGION 1
#endif
#endif
#ifdef ZU_POISON_REGION
#include <sanitizer/asan_interface.h>
#endif

namespace zu::detail {

struct HeapTexts {
  static char *take(size_t n) noexcept { return static_cast<char *>(malloc(n)); }
  static void give(char *text) noexcept { free(text); }  // null gives nothing back
};

class RegionTexts {
 public:
  // room bytes at start, 0 for none: then every text goes to the heap.
  RegionTexts(char *start, size_t room) noexcept : start_(start), room_(whole_granules(room)) {
    poison();
  }
  ~RegionTexts() { unpoison(start_, room_); }
  RegionTexts(const RegionTexts &) = delete;
  RegionTexts &operator=(const RegionTexts &) = delete;

  char *take(size_t n) noexcept {
    const size_t at = aligned(used_);
    if (n > room_ - at) return static_cast<char *>(malloc(n));
    char *text = start_ + at;
    used_ = at + n;
    unpoison(text, n);
    return text;
  }
  // A text of the region is taken back with all the others, when the word is done.
  void give(char *text) noexcept {
    if (!holds(text)) free(text);
  }
  void empty() noexcept {
    used_ = 0;
    poison();
  }

 private:
  // Compared as addresses: a heap block belongs to no array of the region's.
  bool holds(const char *text) const noexcept {
    const auto address = reinterpret_cast<uintptr_t>(text);
    const auto first = reinterpret_cast<uintptr_t>(start_);
    return address >= first && address - first < room_;
  }

#ifdef ZU_POISON_REGION
  // Each text begins a granule of the sanitizer's, so that the bytes after it stay poisoned;
  // the room is whole granules, so that no text begins beyond it.
  static size_t aligned(size_t offset) noexcept { return (offset + 7) & ~size_t{7}; }
  static size_t whole_granules(size_t room) noexcept { return room & ~size_t{7}; }
  void poison() noexcept { ASAN_POISON_MEMORY_REGION(start_, room_); }
  static void unpoison(char *text, size_t n) noexcept { ASAN_UNPOISON_MEMORY_REGION(text, n); }
#else
  static size_t aligned(size_t offset) noexcept { return offset; }
  static size_t whole_granules(size_t room) noexcept { return room; }
  void poison() noexcept {}
  static void unpoison(char * /*text*/, size_t /*n*/) noexcept {}
#endif

  char *start_;
  size_t room_;
  size_t used_ = 0;
};

// A new text of the n bytes at bytes and a NUL; null when it cannot be taken.
template <typename Texts>
[[nodiscard]] char *text_of(Texts &texts, const char *bytes, size_t n) noexcept {
  char *text = texts.take(n + 1);
  if (text == nullptr) return nullptr;
  move_bytes(text, bytes, n);
  text[n] = '\0';
  return text;
}

// The library's text routines over a Texts; zu_itoa, zu_utoa, zu_strdup and zu_concat_free
// are their heap forms.
template <typename Texts>
[[nodiscard]] char *itoa_in(Texts &texts, long n) noexcept;
template <typename Texts>
[[nodiscard]] char *utoa_in(Texts &texts, unsigned long n) noexcept;
template <typename Texts>
[[nodiscard]] char *strdup_in(Texts &texts, const char *src) noexcept;
template <typename Texts>
[[nodiscard]] char *concat_free_in(Texts &texts, char *str1, char *str2) noexcept;

}  // namespace zu::detail

#endif
