// SPDX-License-Identifier: MIT
#include "libzu.h"
#include "zu_length.h"
#include "zu_move.h"
#include "zu_texts.h"

template <typename Texts>
char *zu::detail::strdup_in(Texts &texts, const char *src) noexcept {
  return text_of(texts, src, length_of(src));
}

template char *zu::detail::strdup_in(zu::detail::HeapTexts &, const char *) noexcept;
template char *zu::detail::strdup_in(zu::detail::RegionTexts &, const char *) noexcept;

char *zu_strdup(const char *src) noexcept {
  zu::detail::HeapTexts heap;
  return zu::detail::strdup_in(heap, src);
}
