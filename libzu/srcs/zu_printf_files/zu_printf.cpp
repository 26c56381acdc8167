// SPDX-License-Identifier: MIT
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "zu_printf.h"

namespace zu::detail {

namespace {

// A word or a total longer than the int result can count.
int overflow() noexcept {
  errno = EOVERFLOW;
  return -1;
}

}  // namespace

char *specifier(char *s) noexcept {
  if (s[0] != '%' || s[1] == '\0') return nullptr;
  if (s[1] == '%') {
    s[1] = '\0';
    return nullptr;
  }
  size_t i = 1;
  while (in_class(s[i], kHeadChars)) i++;
  char *type = zu_strdup(s + i);
  if (type == nullptr) return nullptr;
  for (size_t k = i; s[k] != '\0'; k++) s[k] = '\0';
  return type;
}

int zu_expand_star(int nbr, char **string) noexcept {
  const char *head = *string;
  char *n = zu_itoa(nbr);
  if (n == nullptr) return 0;
  const size_t digits = zu_strlen(n);
  // The head with one '*' replaced by the digits, and the terminator.
  auto *expanded = static_cast<char *>(zu_memalloc(digits + zu_strlen(head)));
  if (expanded == nullptr) {
    free(n);
    return 0;
  }
  size_t to = 0;
  bool replaced = false;
  for (const char *from = head; *from != '\0'; from++) {
    if (*from == '*' && !replaced) {
      zu_memmove(expanded + to, n, digits);
      to += digits;
      replaced = true;
    } else {
      expanded[to++] = *from;
    }
  }
  free(n);
  free(*string);
  *string = expanded;
  return 1;
}

char *convert_with_flags(char *s, va_list *ap, const char *type, int *size) noexcept {
  char *head = s;
  char *print = zu_convert(ap, type, &head);
  char *final_text = print == nullptr ? nullptr : zu_flag_transform(head, print, type, size);
  free(head);
  return final_text;
}

int put_word(Output *out, char *s, char *type, int size) noexcept {
  // NUL bytes are handed on too: a %c of the character 0 counts one in size.
  const bool taken = size <= 0 || out->put(out, s, size);
  free(type);
  free(s);
  if (!taken) return -1;
  return size > 0 ? size : 0;
}

int zu_put_word(char *s, char *type, int size) noexcept {
  Output to_stdout{.put = put_to_fd, .fd = STDOUT_FILENO};
  return put_word(&to_stdout, s, type, size);
}

namespace {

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
  return print_framed(out, format, ap, words_by_stages);
}

}  // namespace zu::detail

int zu_vprintf(const char *string, va_list ap) noexcept {
  zu::detail::Output to_stdout{.put = zu::detail::put_to_fd, .fd = STDOUT_FILENO};
  return zu::detail::print_to(&to_stdout, string, ap);
}

int zu_printf(const char *string, ...) noexcept {
  va_list ap;
  va_start(ap, string);
  // Straight to the engine: the program's every line goes through here.
  zu::detail::Output to_stdout{.put = zu::detail::put_to_fd, .fd = STDOUT_FILENO};
  const int length = zu::detail::print_to(&to_stdout, string, ap);
  va_end(ap);
  return length;
}
