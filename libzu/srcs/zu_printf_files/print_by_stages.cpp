// SPDX-License-Identifier: MIT
#include <errno.h>
#include <limits.h>
#include <stdlib.h>

#include "zu_printf.h"

namespace zu::detail {

namespace {

// A word or a total longer than the int result can count.
int overflow() noexcept {
  errno = EOVERFLOW;
  return -1;
}

// The words of the format at cursor, each cut, specified, converted and handed to out by
// the stages, its blocks freed before the next is cut: the length of the whole output, or -1.
int words_by_stages(const char *cursor, va_list *ap, Output *out) noexcept {
  int length = 0;
  for (;;) {
    char *s = next_word(&cursor);
    // Null at the end of the format, or when the word is too long or cannot be copied.
    if (s == nullptr) return cursor[0] == '\0' ? length : -1;
    char *type = specifier(s);
    int size = 0;
    if (type == nullptr) {
      // A conversion word keeps its second byte: its type could not be allocated.
      if (s[0] == '%' && s[1] != '\0') {
        free(s);
        return -1;
      }
      size = static_cast<int>(zu_strlen(s));
    } else {
      s = convert_with_flags(s, ap, type, &size);
      if (s == nullptr) {
        free(type);
        return -1;
      }
    }
    if (size > INT_MAX - length) {
      free(type);
      free(s);
      return overflow();
    }
    const int handed = put_word(out, s, type, size);
    if (handed < 0) return -1;
    length += handed;
  }
}

}  // namespace

int print_by_stages(Output *out, const char *format, va_list ap) noexcept {
  if (format == nullptr) {
    errno = EINVAL;
    return -1;
  }
  const int saved_errno = errno;
  // The words advance the argument list through a pointer: a copy of it.
  va_list args;
  va_copy(args, ap);
  const int length = words_by_stages(format, &args, out);
  va_end(args);
  if (length >= 0) errno = saved_errno;
  return length;
}

}  // namespace zu::detail
