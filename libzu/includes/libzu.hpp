// SPDX-License-Identifier: MIT
// libzu for C++20: the zu_printf family with its format checked where the call is compiled.
//
//   zu::printf("%-8s %+5ld\n", name, count);   // checked: a wrong format does not compile
//   zu::printf(zu::runtime(text), value);      // a format known only at run time, unchecked
//
// The check reads the format word by word as zu_printf reads it. It refuses, naming the
// problem, a word that would make the call fail (e, f, g, n, no conversion letter, a width
// or precision field beyond 2147483647), too few or too many arguments, and an argument
// that is not what its conversion fetches: an integer of int's width for '*' and for d, i,
// c, u, x, X without 'l', of long's width with 'l' (signed or unsigned; char, short and
// bool promote to an int), a char*, a const char* or a null pointer for s, an object
// pointer or a null pointer for p. The calls then cost what the C calls cost.
#ifndef LIBZU_HPP
#define LIBZU_HPP

#include <cstdarg>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "libzu.h"

namespace zu {

namespace detail {

// What the check needs to know of an argument's type.
enum class argument_class : unsigned char {
  integer,
  char_pointer,
  object_pointer,
  null_pointer,
  other
};

struct argument_type {
  argument_class kind;
  std::size_t size;  // of the integer after promotion
};

// Unscoped enumerations promote like integers; scoped ones must be converted first.
template <class T>
inline constexpr bool promotes_as_integer = std::is_integral_v<T> ||
                                            (std::is_enum_v<T> &&
                                             std::is_convertible_v<T, long long>);

template <class T>
consteval argument_type classify() noexcept {
  if constexpr (std::is_same_v<T, std::nullptr_t>) {
    return {argument_class::null_pointer, 0};
  } else if constexpr (promotes_as_integer<T>) {
    return {argument_class::integer, sizeof(decltype(+std::declval<T>()))};
  } else if constexpr (std::is_pointer_v<T> && !std::is_function_v<std::remove_pointer_t<T>>) {
    // An object pointer: void * is one too, a function pointer is not.
    const bool text = std::is_same_v<std::remove_const_t<std::remove_pointer_t<T>>, char>;
    return {text ? argument_class::char_pointer : argument_class::object_pointer, 0};
  } else {
    return {argument_class::other, 0};
  }
}

// What a conversion word fetches from the argument list, and each way a format is refused.
enum class fetch : unsigned char {
  star,
  int_value,
  long_value,
  unsigned_value,
  unsigned_long_value,
  string,
  pointer
};

enum class problem : unsigned char {
  none,
  unsupported_conversion,
  no_conversion_letter,
  width_too_large,
  precision_too_large,
  too_few_arguments,
  too_many_arguments,
  star_needs_int,
  needs_int,
  needs_long,
  needs_unsigned,
  needs_unsigned_long,
  needs_string,
  needs_pointer,
};

// The first problem of a format: the offset of its word and the index of its argument.
struct verdict {
  problem found;
  int word;
  int argument;
};

constexpr bool in_class(char c, const char *class_chars) noexcept {
  if (c == '\0') return false;  // the terminator belongs to no class
  for (; *class_chars != '\0'; class_chars++) {
    if (*class_chars == c) return true;
  }
  return false;
}

// A '%' word as the engine cuts it: its length, its stars, whether its fields fit an int,
// whether its type holds an 'l', and its conversion letter ('\0' for none).
struct word_shape {
  int length;
  int stars;
  bool width_fits;
  bool precision_fits;
  bool wide;
  char letter;
};

// Reads a width or precision field at s + i (an optional '*', then digits), counting its
// star; whether its digits fit an int is what the engine checks of it.
constexpr int read_field(const char *s, int i, int &stars, bool &fits) noexcept {
  if (s[i] == '*') {
    stars++;
    i++;
  }
  unsigned long long value = 0;
  for (; in_class(s[i], "0123456789"); i++) {
    value = value * 10 + static_cast<unsigned long long>(s[i] - '0');
    if (value > 2147483647ULL) {
      fits = false;
      value = 2147483647ULL;  // held there, so that no digit can overflow it
    }
  }
  return i;
}

constexpr word_shape cut_percent_word(const char *s) noexcept {
  word_shape shape{1, 0, true, true, false, '\0'};
  int i = 1;
  while (in_class(s[i], "#0- +'")) i++;
  i = read_field(s, i, shape.stars, shape.width_fits);
  if (s[i] == '.') i = read_field(s, i + 1, shape.stars, shape.precision_fits);
  for (; in_class(s[i], "hl"); i++) shape.wide = shape.wide || s[i] == 'l';
  if (in_class(s[i], "diuxXcspefgn%")) shape.letter = s[i++];
  shape.length = i;
  return shape;
}

// The value a conversion letter fetches; false for '%', which fetches nothing.
constexpr bool value_fetch(char letter, bool wide, fetch &what) noexcept {
  if (letter == '%') return false;
  if (in_class(letter, "dic")) {
    what = wide ? fetch::long_value : fetch::int_value;
  } else if (in_class(letter, "uxX")) {
    what = wide ? fetch::unsigned_long_value : fetch::unsigned_value;
  } else {
    what = letter == 's' ? fetch::string : fetch::pointer;
  }
  return true;
}

constexpr bool accepts(fetch what, argument_type given) noexcept {
  switch (what) {
    case fetch::star:
    case fetch::int_value:
    case fetch::unsigned_value:
      return given.kind == argument_class::integer && given.size == sizeof(int);
    case fetch::long_value:
    case fetch::unsigned_long_value:
      return given.kind == argument_class::integer && given.size == sizeof(long);
    case fetch::string:
      return given.kind == argument_class::char_pointer ||
             given.kind == argument_class::null_pointer;
    case fetch::pointer:
      return given.kind == argument_class::char_pointer ||
             given.kind == argument_class::object_pointer ||
             given.kind == argument_class::null_pointer;
  }
  return false;
}

constexpr problem mismatch(fetch what) noexcept {
  switch (what) {
    case fetch::star:
      return problem::star_needs_int;
    case fetch::int_value:
      return problem::needs_int;
    case fetch::long_value:
      return problem::needs_long;
    case fetch::unsigned_value:
      return problem::needs_unsigned;
    case fetch::unsigned_long_value:
      return problem::needs_unsigned_long;
    case fetch::string:
      return problem::needs_string;
    case fetch::pointer:
      return problem::needs_pointer;
  }
  return problem::none;
}

// The problem of one conversion word, in the engine's order: a type it converts nothing
// for, then its fetches (the stars' before the value's), then its fields.
constexpr problem check_conversion(const word_shape &shape, const argument_type *given, int count,
                                   int &next) noexcept {
  if (shape.letter == '\0') return problem::no_conversion_letter;
  if (in_class(shape.letter, "efgn")) return problem::unsupported_conversion;
  for (int star = 0; star < shape.stars; star++, next++) {
    if (next == count) return problem::too_few_arguments;
    if (!accepts(fetch::star, given[next])) return problem::star_needs_int;
  }
  fetch what = fetch::int_value;
  if (value_fetch(shape.letter, shape.wide, what)) {
    if (next == count) return problem::too_few_arguments;
    if (!accepts(what, given[next])) return mismatch(what);
    next++;
  }
  if (!shape.width_fits) return problem::width_too_large;
  if (!shape.precision_fits) return problem::precision_too_large;
  return problem::none;
}

// Checks a whole format against the types of its count arguments. Literal words are
// skipped: a run of text, the '%' alone and '%%'.
constexpr verdict check_format(const char *format, const argument_type *given, int count) noexcept {
  int next = 0;
  int at = 0;
  while (format[at] != '\0') {
    if (format[at] != '%') {
      at++;
      continue;
    }
    const word_shape shape = cut_percent_word(format + at);
    const bool literal = shape.length == 1 || format[at + 1] == '%';
    if (!literal) {
      const problem found = check_conversion(shape, given, count, next);
      if (found != problem::none) return {found, at, next};
    }
    at += shape.length;
  }
  if (next < count) return {problem::too_many_arguments, at, next};
  return {problem::none, at, next};
}

// Not constexpr, and never defined: calling it while a format is checked stops the
// compilation, and the diagnostic shows the line of the call with its message.
void refused_format(const char *message, const char *word);

// word points into the format at the word refused; argument counts from 1.
consteval void report(problem found, const char *word, int argument) {
  (void)argument;  // shown with the other values of the call in the diagnostic
  switch (found) {
    case problem::none:
      return;
    case problem::unsupported_conversion:
      return refused_format("zu_printf converts no e, f, g or n: the call would fail", word);
    case problem::no_conversion_letter:
      return refused_format("this word has no conversion letter: the call would fail", word);
    case problem::width_too_large:
      return refused_format("this word's width field exceeds 2147483647", word);
    case problem::precision_too_large:
      return refused_format("this word's precision field exceeds 2147483647", word);
    case problem::too_few_arguments:
      return refused_format("too few arguments: this word fetches one more", word);
    case problem::too_many_arguments:
      return refused_format("too many arguments: the format fetches fewer", word);
    case problem::star_needs_int:
      return refused_format("a '*' fetches an int: give an integer as wide", word);
    case problem::needs_int:
      return refused_format("d, i, c without 'l' fetch an int: give an integer as wide", word);
    case problem::needs_long:
      return refused_format("d, i, c with 'l' fetch a long: give an integer as wide", word);
    case problem::needs_unsigned:
      return refused_format("u, x, X without 'l' fetch unsigned int: give an integer as wide",
                            word);
    case problem::needs_unsigned_long:
      return refused_format("u, x, X with 'l' fetch unsigned long: give an integer as wide", word);
    case problem::needs_string:
      return refused_format("s fetches a string: a char*, a const char* or null", word);
    case problem::needs_pointer:
      return refused_format("p fetches a pointer: an object pointer or null", word);
  }
}

// The C calls, with their arguments in a va_list: the v-forms carry the format attribute
// only for a va_list, so nothing here asks the compiler to check a format it cannot see.
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
// NOLINTBEGIN(cert-dcl50-cpp): only a variadic function can make a va_list
inline int print(const char *format, ...) noexcept {
  va_list ap;
  va_start(ap, format);
  const int length = zu_vprintf(format, ap);
  va_end(ap);
  return length;
}
inline int print_to(int fd, const char *format, ...) noexcept {
  va_list ap;
  va_start(ap, format);
  const int length = zu_vdprintf(fd, format, ap);
  va_end(ap);
  return length;
}
inline int store(char *buf, std::size_t n, const char *format, ...) noexcept {
  va_list ap;
  va_start(ap, format);
  const int length = zu_vsnprintf(buf, n, format, ap);
  va_end(ap);
  return length;
}
inline int allocate(char **out, const char *format, ...) noexcept {
  va_list ap;
  va_start(ap, format);
  const int length = zu_vasprintf(out, format, ap);
  va_end(ap);
  return length;
}
// NOLINTEND(cert-dcl50-cpp)
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace detail

// A format known only at run time, passed unchecked; see zu::runtime.
struct runtime_format {
  const char *text;
};

// Marks text as a run-time format: the call compiles whatever its arguments, and the
// caller answers for them as for the C call.
[[nodiscard]] constexpr runtime_format runtime(const char *text) noexcept {
  return {text};
}

// A format checked against the argument types Args when it is constructed from a literal.
template <class... Args>
class checked_format {
 public:
  consteval checked_format(const char *text) : text_(text) {
    // One element more, so that the array is never empty.
    constexpr detail::argument_type given[] = {detail::classify<Args>()..., {}};
    constexpr int count = static_cast<int>(sizeof...(Args));
    const detail::verdict found = detail::check_format(text, given, count);
    detail::report(found.found, text + found.word, found.argument + 1);
  }
  constexpr checked_format(runtime_format format) noexcept : text_(format.text) {}

  [[nodiscard]] constexpr const char *get() const noexcept {
    return text_;
  }

 private:
  const char *text_;
};

// The format of a call with the arguments args: their types are taken from the arguments,
// never from the format.
template <class... Args>
using format_string = checked_format<std::type_identity_t<Args>...>;

// As zu_printf.
template <class... Args>
inline int printf(format_string<Args...> format, Args... args) noexcept {
  return detail::print(format.get(), args...);
}

// As zu_dprintf.
template <class... Args>
inline int dprintf(int fd, format_string<Args...> format, Args... args) noexcept {
  return detail::print_to(fd, format.get(), args...);
}

// As zu_snprintf.
template <class... Args>
inline int snprintf(char *buf, std::size_t n, format_string<Args...> format,
                    Args... args) noexcept {
  return detail::store(buf, n, format.get(), args...);
}

// As zu_asprintf.
template <class... Args>
inline int asprintf(char **out, format_string<Args...> format, Args... args) noexcept {
  return detail::allocate(out, format.get(), args...);
}

}  // namespace zu

#endif
