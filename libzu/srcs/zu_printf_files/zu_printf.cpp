// SPDX-License-Identifier: MIT
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "zu_printf.h"
#include "zu_words.h"

namespace zu {

namespace {

// specifier returns null for a literal word and when it cannot allocate a type; only
// the second leaves a conversion word behind ('%%' has become "%" by then).
bool is_conversion_word(const char *s) noexcept { return s[0] == '%' && s[1] != '\0'; }

// specifier, in a form the compiler inlines into print_words.
inline char *type_of(char *s) noexcept {
  if (s[0] != '%' || s[1] == '\0') return nullptr;
  if (s[1] == '%') {
    s[1] = '\0';
    return nullptr;
  }
  size_t i = 1;
  while (in_class(s[i], kHeadChars)) i++;
  // A copy of the type, as zu_strdup makes it, with the length measured once for both.
  const size_t length = length_of(s + i);
  auto *type = static_cast<char *>(malloc(length + 1));
  if (type == nullptr) return nullptr;
  // Each byte of the type moves to its block and leaves a NUL byte in the head.
  for (size_t k = 0; k < length; k++) {
    type[k] = s[i + k];
    s[i + k] = '\0';
  }
  type[length] = '\0';
  return type;
}

// convert_with_flags, in a form the compiler inlines into print_words.
inline char *final_text_of(char *s, va_list *ap, const char *type, int *size) noexcept {
  char *head = s;
  char *print = zu_convert(ap, type, &head);
  char *final_text = print == nullptr ? nullptr : zu_flag_transform(head, print, type, size);
  free(head);
  return final_text;
}

// put_word, in a form the compiler inlines into print_words.
inline int hand_on(Output *out, char *s, char *type, int size) noexcept {
  // NUL bytes are handed on too: a %c of the character 0 counts one in size.
  const bool taken = size <= 0 || out->put(out, s, size);
  free(type);
  free(s);
  if (!taken) return -1;
  return size > 0 ? size : 0;
}

}  // namespace

char *specifier(char *s) noexcept {
  return type_of(s);
}

int zu_expand_star(int nbr, char **string) noexcept {
  const char *head = *string;
  const char *star = zu_strchr(head, '*');
  if (star == nullptr) return 0;
  char *number = zu_itoa(nbr);
  if (number == nullptr) return 0;
  const size_t digits = length_of(number);
  const size_t length = length_of(head);
  const auto before = static_cast<size_t>(star - head);
  // The head without its '*', the number in its place, and the terminator.
  auto *expanded = static_cast<char *>(malloc(length + digits));
  if (expanded == nullptr) {
    free(number);
    return 0;
  }
  zu_memmove(expanded, head, before);
  zu_memmove(expanded + before, number, digits);
  zu_memmove(expanded + before + digits, star + 1, length - before - 1);
  expanded[length + digits - 1] = '\0';
  free(number);
  free(*string);
  *string = expanded;
  return 1;
}

char *convert_with_flags(char *s, va_list *ap, const char *type, int *size) noexcept {
  return final_text_of(s, ap, type, size);
}

int put_word(Output *out, char *s, char *type, int size) noexcept {
  return hand_on(out, s, type, size);
}

int zu_put_word(char *s, char *type, int size) noexcept {
  Output to_stdout{.put = put_to_fd, .fd = STDOUT_FILENO};
  return put_word(&to_stdout, s, type, size);
}

int print_words(const char *cursor, va_list *ap, Output *out) noexcept {
  int length = 0;
  for (;;) {
    char *s = cut_word(&cursor);
    // Null with bytes left at the cursor: the word could not be cut.
    if (s == nullptr) return cursor[0] == '\0' ? length : -1;
    char *type = type_of(s);
    int size = 0;
    if (type == nullptr) {
      if (is_conversion_word(s)) {
        free(s);
        return -1;
      }
      size = static_cast<int>(length_of(s));
    } else {
      s = final_text_of(s, ap, type, &size);
      if (s == nullptr) {
        free(type);
        return -1;
      }
    }
    // The result is an int: a total beyond it fails before anything of the word is handed on.
    if (size > INT_MAX - length) {
      errno = EOVERFLOW;
      free(type);
      free(s);
      return -1;
    }
    const int handed = hand_on(out, s, type, size);
    if (handed < 0) return -1;
    length += handed;
  }
}

int print_to(Output *out, const char *format, va_list ap) noexcept {
  // A copy, because the stages advance the list through a pointer to it.
  va_list args;
  va_copy(args, ap);
  const int length = print_words(format, &args, out);
  va_end(args);
  return length;
}

}  // namespace zu

int zu_vprintf(const char *string, va_list ap) noexcept {
  return zu_vdprintf(STDOUT_FILENO, string, ap);
}

int zu_printf(const char *string, ...) noexcept {
  va_list ap;
  va_start(ap, string);
  const int length = zu_vprintf(string, ap);
  va_end(ap);
  return length;
}
