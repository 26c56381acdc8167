// SPDX-License-Identifier: MIT
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "zu_decimal.h"
#include "zu_printf.h"

namespace zu::detail {

namespace {

// What a null %s prints.
constexpr char kNullString[] = "(null)";

// The bytes a word stands for when the stages would hand them on as they are: a literal
// word (as specifier tells one), that is a run of text, the '%' alone and '%%' as one
// '%', and a bare %s, its string (fetched here) or "(null)". They are handed on from
// where they lie, uncopied. Null for any other word, and then nothing is fetched.
const char *text_as_it_stands(const char *word, int n, va_list *ap, size_t *size) noexcept {
  if (word[0] != '%') {
    *size = static_cast<size_t>(n);
    return word;
  }
  if (n == 1 || word[1] == '%') {
    *size = 1;
    return word;
  }
  if (n != 2 || word[1] != 's') return nullptr;
  const auto *string = static_cast<const char *>(va_arg(*ap, void *));
  if (string == nullptr) {
    *size = sizeof kNullString - 1;
    return kNullString;
  }
  *size = length_of_text(string);
  return string;
}

// A word or a total longer than the int result can count.
int overflow() noexcept {
  errno = EOVERFLOW;
  return -1;
}

}  // namespace

template <typename Texts>
char *specifier(Texts &texts, char *s) noexcept {
  if (s[0] != '%' || s[1] == '\0') return nullptr;
  if (s[1] == '%') {
    s[1] = '\0';
    return nullptr;
  }
  size_t i = 1;
  while (in_class(s[i], kHeadChars)) i++;
  // A copy of the type, as zu_strdup makes it, with the length measured once for both.
  const size_t length = length_of(s + i);
  char *type = texts.take(length + 1);
  if (type == nullptr) return nullptr;
  // Each byte of the type moves to its text and leaves a NUL byte in the head.
  for (size_t k = 0; k < length; k++) {
    type[k] = s[i + k];
    s[i + k] = '\0';
  }
  type[length] = '\0';
  return type;
}

template <typename Texts>
int zu_expand_star(Texts &texts, int nbr, char **string) noexcept {
  const char *head = *string;
  const char *star = find_char(head, '*');
  if (star == nullptr) return 0;
  // The number's digits go straight into the new head: no text is made of them.
  char number[kLongestDecimal];
  const size_t first = decimal_of(nbr, number);
  const size_t digits = sizeof number - first;
  const size_t length = length_of(head);
  // The head without its '*', the number in its place, and the terminator.
  char *expanded = texts.take(length + digits);
  if (expanded == nullptr) return 0;
  // A head is a few bytes: one pass copies them, where three calls would cost more.
  char *to = expanded;
  for (const char *from = head; from != star; from++) *to++ = *from;
  for (size_t k = first; k < sizeof number; k++) *to++ = number[k];
  for (const char *from = star + 1; *from != '\0'; from++) *to++ = *from;
  *to = '\0';
  texts.give(*string);
  *string = expanded;
  return 1;
}

template <typename Texts>
char *convert_with_flags(Texts &texts, char *s, va_list *ap, const char *type,
                         int *size) noexcept {
  char *head = s;
  char *print = zu_convert(texts, ap, type, &head);
  char *final_text =
      print == nullptr ? nullptr : zu_flag_transform(texts, head, print, type, size);
  texts.give(head);
  return final_text;
}

template <typename Texts>
int put_word(Texts &texts, Output *out, char *s, char *type, int size) noexcept {
  // NUL bytes are handed on too: a %c of the character 0 counts one in size.
  const bool taken = size <= 0 || out->put(out, s, size);
  texts.give(type);
  texts.give(s);
  if (!taken) return -1;
  return size > 0 ? size : 0;
}

template char *specifier(HeapTexts &, char *) noexcept;
template char *specifier(RegionTexts &, char *) noexcept;
template int zu_expand_star(HeapTexts &, int, char **) noexcept;
template int zu_expand_star(RegionTexts &, int, char **) noexcept;
template char *convert_with_flags(HeapTexts &, char *, va_list *, const char *, int *) noexcept;
template char *convert_with_flags(RegionTexts &, char *, va_list *, const char *, int *) noexcept;
template int put_word(HeapTexts &, Output *, char *, char *, int) noexcept;
template int put_word(RegionTexts &, Output *, char *, char *, int) noexcept;

char *specifier(char *s) noexcept {
  HeapTexts heap;
  return specifier(heap, s);
}

int zu_expand_star(int nbr, char **string) noexcept {
  HeapTexts heap;
  return zu_expand_star(heap, nbr, string);
}

char *convert_with_flags(char *s, va_list *ap, const char *type, int *size) noexcept {
  HeapTexts heap;
  return convert_with_flags(heap, s, ap, type, size);
}

int put_word(Output *out, char *s, char *type, int size) noexcept {
  HeapTexts heap;
  return put_word(heap, out, s, type, size);
}

int zu_put_word(char *s, char *type, int size) noexcept {
  Output to_stdout{.put = put_to_fd, .fd = STDOUT_FILENO};
  return put_word(&to_stdout, s, type, size);
}

int print_words(const char *cursor, va_list *ap, Output *out) noexcept {
  // The texts of one word at a time: the region is emptied before the next is cut.
  char region[kRegionBytes];
  RegionTexts texts(region, out->heap_only ? 0 : sizeof region);
  int length = 0;
  for (; cursor[0] != '\0'; texts.empty()) {
    const int n = length_of_word(cursor);
    if (n < 0) return overflow();
    // The result is an int: a total beyond it fails before anything of the word is handed on.
    size_t plain_size = 0;
    if (const char *plain = text_as_it_stands(cursor, n, ap, &plain_size)) {
      if (plain_size > static_cast<size_t>(INT_MAX - length)) return overflow();
      const int size = static_cast<int>(plain_size);
      if (size > 0 && !out->put(out, plain, size)) return -1;
      length += size;
      cursor += n;
      continue;
    }
    // Measured once: the word is copied as next_word would cut it.
    char *s = copy_of_word(texts, cursor, n);
    if (s == nullptr) return -1;
    cursor += n;
    // A conversion word has a type: null means it could not be taken.
    char *type = specifier(texts, s);
    if (type == nullptr) {
      texts.give(s);
      return -1;
    }
    int size = 0;
    s = convert_with_flags(texts, s, ap, type, &size);
    if (s == nullptr) {
      texts.give(type);
      return -1;
    }
    if (size > INT_MAX - length) {
      texts.give(type);
      texts.give(s);
      return overflow();
    }
    const int handed = put_word(texts, out, s, type, size);
    if (handed < 0) return -1;
    length += handed;
  }
  return length;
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

// What every member of the family does around its words: a null format is refused, and
// a call that succeeds leaves errno as it found it (a write retried after EINTR, say).
template <typename Words>
int print_words_of(Output *out, const char *format, va_list ap, Words words) noexcept {
  if (format == nullptr) {
    errno = EINVAL;
    return -1;
  }
  const int saved_errno = errno;
  // A copy, because the stages advance the list through a pointer to it.
  va_list args;
  va_copy(args, ap);
  const int length = words(format, &args, out);
  va_end(args);
  if (length >= 0) errno = saved_errno;
  return length;
}

}  // namespace

int print_to(Output *out, const char *format, va_list ap) noexcept {
  return print_words_of(out, format, ap, print_words);
}

int print_by_stages(Output *out, const char *format, va_list ap) noexcept {
  return print_words_of(out, format, ap, words_by_stages);
}

}  // namespace zu::detail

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
