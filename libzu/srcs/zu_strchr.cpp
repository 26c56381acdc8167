#include "libzu.h"

char *zu_strchr(const char *s, int c) noexcept {
  const size_t n = zu_strlen(s);
  // The terminator at position n takes part: zu_strchr(s, 0) finds it.
  for (size_t i = 0; i <= n; i++) {
    if (static_cast<signed char>(s[i]) == c) return const_cast<char *>(s + i);
  }
  return nullptr;
}
