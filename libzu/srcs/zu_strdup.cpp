// SPDX-License-Identifier: MIT
#include "libzu.h"
#include "zu_length.h"
#include "zu_move.h"
#include "zu_texts.h"

template <typename Texts>
char *zu::strdup_in(Texts &texts, const char *src) noexcept {
  return text_of(texts, src, length_of(src));
}

template char *zu::strdup_in(zu::HeapTexts &, const char *) noexcept;
template char *zu::strdup_in(zu::RegionTexts &, const char *) noexcept;

char *zu_strdup(const char *src) noexcept {
  zu::HeapTexts heap;
  return zu::strdup_in(heap, src);
}
