// SPDX-License-Identifier: MIT
#include "libzu.h"
#include "zu_length.h"
#include "zu_move.h"
#include "zu_texts.h"

template <typename Texts>
char *zu::detail::concat_free_in(Texts &texts, char *str1, char *str2) noexcept {
  // A null argument is a copy whose allocation failed: nothing to read, the other is given
  // back.
  if (str1 == nullptr || str2 == nullptr) {
    texts.give(str1);
    texts.give(str2);
    return nullptr;
  }
  const size_t k = length_of(str1);
  const size_t m = length_of(str2);
  // Every byte but the terminator is copied over, so the text is not cleared first.
  char *joined = texts.take(k + m + 1);
  if (joined != nullptr) {
    move_bytes(joined, str1, k);
    move_bytes(joined + k, str2, m);
    joined[k + m] = '\0';
  }
  texts.give(str1);
  texts.give(str2);
  return joined;
}

template char *zu::detail::concat_free_in(zu::detail::HeapTexts &, char *, char *) noexcept;
template char *zu::detail::concat_free_in(zu::detail::RegionTexts &, char *, char *) noexcept;

char *zu_concat_free(char *str1, char *str2) noexcept {
  zu::detail::HeapTexts heap;
  return zu::detail::concat_free_in(heap, str1, str2);
}
