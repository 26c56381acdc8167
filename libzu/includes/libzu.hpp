// SPDX-License-Identifier: MIT
// libzu for C++20: the zu_printf family with its format checked where the call is compiled.
//
//   zu::printf("%-8s %+5ld\n", name, count);   // checked: a wrong format does not compile
//   zu::printf(zu::runtime(text), value);      // a format known only at run time, unchecked
//                                              // (text a const char * or a std::string)
//   zu::print(2, "%s: %d\n", what, code);      // zu_writef: the line in one write(2)
//
// The check reads the format word by word as zu_printf reads it. It refuses, naming the
// problem, a word that would make the call fail (e, f, g, n, no conversion letter, a width
// or precision field beyond 2147483647), too few or too many arguments, and an argument
// that is not what its conversion fetches: an integer of int's width for '*' and for d, i,
// c, u, x, X without 'l', of long's width with 'l' (signed or unsigned; char, short and
// bool promote to an int), a char*, a const char*, a std::string, a std::string_view or a
// null pointer for s, an object pointer or a null pointer for p. The calls then cost what
// the C calls cost. A C length letter that this language lacks (z, j, t, L, q) is refused
// too: the word before it would print as text or fail.
//
// The engine fetches a NUL-terminated const char * for s: a std::string is passed as its
// c_str(), and a std::string_view as a NUL-terminated copy of its bytes that lives until
// the call returns, inside the call's own frame for a view of up to 127 bytes, on the heap
// for a longer one. Either prints what %.*s of its data and size would: the width and the
// precision apply to those bytes, an embedded NUL ends the text, and nothing past the end
// of a view is read. The heap copy is a std::string: where it cannot be made, zu::format
// and zu::format_to throw its std::bad_alloc, and the noexcept routines end the program.
//
//   std::string line = zu::format("%s=%d", key, value);         // on zu_vcbprintf
//   zu::format_to(std::back_inserter(bytes), "%#lx", mask);      // any output iterator
//
// zu::format and zu::format_to report a failing call (-1: a run-time format that fails,
// more than 2147483647 bytes, no memory) as a std::system_error of errno's code, and pass
// on what the string or the iterator throws; built without exceptions, they end the
// program with std::abort(), as the standard library does when it cannot throw.
#ifndef LIBZU_HPP
#define LIBZU_HPP

#if __cplusplus < 202002L
#error "libzu.hpp needs C++20 (-std=c++20, or CMake's cxx_std_20); libzu.h serves C and older C++"
#else

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

#include "libzu.h"
#include "libzu_grammar.hpp"

namespace zu {

namespace detail {

// What the check needs to know of an argument's type.
enum class argument_class : unsigned char {
  integer,
  char_pointer,
  object_pointer,
  null_pointer,
  string_object,  // a std::string or a std::string_view: text for s, never a pointer for p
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
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    return {argument_class::string_object, 0};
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

// The type that the check reads an argument of type T as: decayed, and without the const
// of what a pointer points to, so that every way of taking an argument names the same
// format type: a string literal decays to a const char * taken by value or forwarded, but
// to a char * once a reference to const has deduced it as a char array.
template <class T>
using checked_type = std::conditional_t<
    std::is_pointer_v<std::decay_t<T>>,
    std::add_pointer_t<std::remove_const_t<std::remove_pointer_t<std::decay_t<T>>>>,
    std::decay_t<T>>;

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
  c_length_letter_as_text,
  c_length_letter_fails,
};

// The first problem of a format: the offset of its word and the index of its argument.
struct verdict {
  problem found;
  int word;
  int argument;
};

// Whether c is one of letters (never NUL).
constexpr bool is_one_of(char c, const char *letters) noexcept {
  if (c == '\0') return false;
  for (; *letters != '\0'; letters++) {
    if (*letters == c) return true;
  }
  return false;
}

// The value that a conversion fetches, as the table of the letters gives it; false for one
// that fetches nothing.
constexpr bool value_fetch(const Conversion &conversion, bool wide, fetch &what) noexcept {
  switch (conversion.fetches) {
    case Fetches::nothing:
      return false;
    case Fetches::int_value:
      what = wide ? fetch::long_value : fetch::int_value;
      return true;
    case Fetches::unsigned_value:
      what = wide ? fetch::unsigned_long_value : fetch::unsigned_value;
      return true;
    case Fetches::pointer:
      what = fetch::pointer;
      return true;
    case Fetches::string:
      what = fetch::string;
      return true;
  }
  return false;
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
             given.kind == argument_class::string_object ||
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

// The check's handler of the words of a format (see walk_words): each conversion word is
// checked against the arguments, in the engine's order, and the first problem ends the
// walk. Text is skipped.
class format_checker {
 public:
  constexpr format_checker(const char *format, const argument_type *given, int count) noexcept
      : format_(format), given_(given), count_(count) {}

  // A '%' of text before a length letter of the C library that this language lacks: the
  // C library would convert what follows, which prints as text here.
  constexpr bool text(const char *bytes, long) noexcept {
    if (bytes[0] != '%' || bytes[1] == '%' || !is_one_of(bytes[1], "zjtLq")) return true;
    return stop(problem::c_length_letter_as_text, bytes);
  }
  constexpr bool plain(const char *word, int) noexcept {
    PercentWord parts{};
    length_of_word(word, parts);
    return conversion(word, parts);
  }
  constexpr bool conversion(const char *word, const PercentWord &parts) noexcept {
    // A length letter of the C library that this language lacks ends the word before it.
    if (parts.letter == '\0' && is_one_of(word[parts.length], "zjtLq")) {
      return stop(problem::c_length_letter_fails, word);
    }
    return stop(check_conversion(parts), word);
  }
  static constexpr void too_long(const char *) noexcept {}

  // The first problem, or none once every argument is fetched.
  [[nodiscard]] constexpr verdict found(long end) const noexcept {
    if (found_.found != problem::none) return found_;
    if (next_ < count_) return {problem::too_many_arguments, static_cast<int>(end), next_};
    return {problem::none, static_cast<int>(end), next_};
  }

 private:
  // The problem of one conversion word, in the engine's order: a letter it refuses, then its
  // fetches (the stars' before the value's), then its fields.
  constexpr problem check_conversion(const PercentWord &parts) noexcept {
    // The letter's class, not a null row: GCC's undefined-behaviour sanitizer makes the
    // comparison of a table's address with null no constant expression.
    if (!in_class(parts.letter, kConversionLetters)) return problem::no_conversion_letter;
    const Conversion *conversion = conversion_of(parts.letter);
    if (conversion->makes == Makes::refused) return problem::unsupported_conversion;
    const int stars = (parts.width.star ? 1 : 0) + (parts.has_precision && parts.precision.star ? 1 : 0);
    for (int star = 0; star < stars; star++, next_++) {
      if (next_ == count_) return problem::too_few_arguments;
      if (!accepts(fetch::star, given_[next_])) return problem::star_needs_int;
    }
    fetch what = fetch::int_value;
    if (value_fetch(*conversion, parts.wide, what)) {
      if (next_ == count_) return problem::too_few_arguments;
      if (!accepts(what, given_[next_])) return mismatch(what);
      next_++;
    }
    if (!parts.width.fits) return problem::width_too_large;
    if (parts.has_precision && !parts.precision.fits) return problem::precision_too_large;
    return problem::none;
  }

  constexpr bool stop(problem found, const char *word) noexcept {
    if (found == problem::none) return true;
    found_ = {found, static_cast<int>(word - format_), next_};
    return false;
  }

  const char *format_;
  const argument_type *given_;
  int count_;
  int next_ = 0;
  verdict found_{problem::none, 0, 0};
};

// Checks a whole format against the types of its count arguments, word by word as the
// engine reads it.
constexpr verdict check_format(const char *format, const argument_type *given, int count) noexcept {
  format_checker checker(format, given, count);
  const long end = walk_words(format, checker);
  return checker.found(end);
}

// Not constexpr, and never defined: calling one while a format is checked stops the
// compilation. Each is named after its problem, so that the first line of the diagnostic
// says it in words; the notes under it show the format and the call of report(), with the
// word refused (a pointer into the format) and the argument (counted from 1).
void zu_printf_converts_no_e_f_g_or_n_so_the_call_would_fail(const char *word, int argument);
void this_word_has_no_conversion_letter_so_the_call_would_fail(const char *word, int argument);
void this_words_width_field_exceeds_2147483647(const char *word, int argument);
void this_words_precision_field_exceeds_2147483647(const char *word, int argument);
void too_few_arguments_this_word_fetches_one_more(const char *word, int argument);
void too_many_arguments_the_format_fetches_fewer(const char *word, int argument);
void a_star_fetches_an_int_give_an_integer_as_wide(const char *word, int argument);
void d_i_c_without_l_fetch_an_int_give_an_integer_as_wide(const char *word, int argument);
void d_i_c_with_l_fetch_a_long_give_an_integer_as_wide(const char *word, int argument);
void u_x_X_without_l_fetch_unsigned_int_give_an_integer_as_wide(const char *word, int argument);
void u_x_X_with_l_fetch_unsigned_long_give_an_integer_as_wide(const char *word, int argument);
void s_takes_a_char_pointer_const_char_pointer_std_string_std_string_view_or_null(const char *word,
                                                                                  int argument);
void p_fetches_a_pointer_an_object_pointer_or_null(const char *word, int argument);
void z_j_t_L_q_are_no_length_letters_of_zu_printf_this_word_prints_as_text(const char *word,
                                                                           int argument);
void z_j_t_L_q_are_no_length_letters_of_zu_printf_so_the_call_would_fail(const char *word,
                                                                         int argument);

consteval void report(problem found, const char *word, int argument) {
  switch (found) {
    case problem::none:
      return;
    case problem::unsupported_conversion:
      return zu_printf_converts_no_e_f_g_or_n_so_the_call_would_fail(word, argument);
    case problem::no_conversion_letter:
      return this_word_has_no_conversion_letter_so_the_call_would_fail(word, argument);
    case problem::width_too_large:
      return this_words_width_field_exceeds_2147483647(word, argument);
    case problem::precision_too_large:
      return this_words_precision_field_exceeds_2147483647(word, argument);
    case problem::too_few_arguments:
      return too_few_arguments_this_word_fetches_one_more(word, argument);
    case problem::too_many_arguments:
      return too_many_arguments_the_format_fetches_fewer(word, argument);
    case problem::star_needs_int:
      return a_star_fetches_an_int_give_an_integer_as_wide(word, argument);
    case problem::needs_int:
      return d_i_c_without_l_fetch_an_int_give_an_integer_as_wide(word, argument);
    case problem::needs_long:
      return d_i_c_with_l_fetch_a_long_give_an_integer_as_wide(word, argument);
    case problem::needs_unsigned:
      return u_x_X_without_l_fetch_unsigned_int_give_an_integer_as_wide(word, argument);
    case problem::needs_unsigned_long:
      return u_x_X_with_l_fetch_unsigned_long_give_an_integer_as_wide(word, argument);
    case problem::needs_string:
      return s_takes_a_char_pointer_const_char_pointer_std_string_std_string_view_or_null(word,
                                                                                          argument);
    case problem::needs_pointer:
      return p_fetches_a_pointer_an_object_pointer_or_null(word, argument);
    case problem::c_length_letter_as_text:
      return z_j_t_L_q_are_no_length_letters_of_zu_printf_this_word_prints_as_text(word, argument);
    case problem::c_length_letter_fails:
      return z_j_t_L_q_are_no_length_letters_of_zu_printf_so_the_call_would_fail(word, argument);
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
inline int write_whole(int fd, const char *format, ...) noexcept {
  va_list ap;
  va_start(ap, format);
  const int length = zu_vwritef(fd, format, ap);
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
inline int call_back(zu_put_function put, void *context, const char *format, ...) noexcept {
  va_list ap;
  va_start(ap, format);
  const int length = zu_vcbprintf(put, context, format, ap);
  va_end(ap);
  return length;
}
// NOLINTEND(cert-dcl50-cpp)
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Whether the engine can fetch an argument of type T, as passed(): an integer, a string
// or a pointer.
template <class T>
inline constexpr bool fetchable = classify<T>().kind != argument_class::other;

template <class T>
constexpr void fetchable_at_run_time() noexcept {
  static_assert(fetchable<T>,
                "zu::runtime: the engine fetches integers, pointers and strings only (a char "
                "pointer, a const char pointer, a std::string or a std::string_view), and this "
                "argument is none of them");
}

// The bytes of a view that held_view keeps inside itself: a longer view goes to the heap.
inline constexpr std::size_t kViewBytesHeldInside = 127;

// The bytes of a std::string_view, NUL-terminated for the engine. s of the copy, with the
// word's own width and precision, prints what %.*s of the view's data and size would: an
// embedded NUL ends both. The copy is made in the caller's frame so that the usual view,
// a name or a field of a line, costs no heap call.
class held_view {
 public:
  held_view() noexcept {}  // inside_ is written before it is read: no need to clear it
  held_view(const held_view &) = delete;
  held_view &operator=(const held_view &) = delete;

  const char *hold(std::string_view view) {
    if (view.size() <= kViewBytesHeldInside) {
      std::char_traits<char>::copy(inside_, view.data(), view.size());
      inside_[view.size()] = '\0';
      return inside_;
    }
    outside_.assign(view.data(), view.size());
    return outside_.c_str();
  }

 private:
  char inside_[kViewBytesHeldInside + 1];
  std::string outside_;
};

// What an argument that needs no copy is held in: nothing.
struct held_nothing {};

template <class T>
using holder_of = std::conditional_t<std::is_same_v<T, std::string_view>, held_view, held_nothing>;

// The value that the C call's "..." takes for an argument. Every wrapper passes its
// arguments through here, so each one takes what the check accepts. The holder is a
// default argument, made anew in the wrapper's own call expression: a temporary bound to a
// reference parameter lives to the end of the full-expression that holds the call, so the
// copy of a view outlives the C call that reads it. An argument that the engine cannot
// fetch is passed on as 0: the call is refused already, and a class type in the C calls'
// "..." would only add a second error.
template <class T>
constexpr auto passed(const T &argument, holder_of<std::decay_t<T>> &&holder = {}) {
  using type = std::decay_t<T>;
  if constexpr (std::is_same_v<type, std::string>) {
    return argument.c_str();
  } else if constexpr (std::is_same_v<type, std::string_view>) {
    return holder.hold(argument);
  } else if constexpr (fetchable<type>) {
    return argument;
  } else {
    return 0;
  }
}

// One call's bytes, handed to sink(bytes, count) as the engine hands them on. What sink
// throws cannot pass through the C call: it is kept, the call stopped, and thrown again.
template <class Sink>
class sink_call {
 public:
  explicit sink_call(Sink sink) : sink_(sink) {}

  template <class... Args>
  void run(const char *format, Args... args) {
    if (call_back(put, this, format, args...) >= 0) return;
#if defined(__cpp_exceptions)
    if (thrown_) std::rethrow_exception(thrown_);
    throw std::system_error(errno, std::generic_category(), "zu::format");
#else
    std::abort();
#endif
  }

 private:
  static int put(void *context, const char *bytes, std::size_t count) noexcept {
    auto *self = static_cast<sink_call *>(context);
#if defined(__cpp_exceptions)
    try {
      self->sink_(bytes, count);
    } catch (...) {
      self->thrown_ = std::current_exception();
      return 1;
    }
#else
    self->sink_(bytes, count);
#endif
    return 0;
  }

  Sink sink_;
#if defined(__cpp_exceptions)
  std::exception_ptr thrown_;
#endif
};

}  // namespace detail

// A format known only at run time, passed unchecked; see zu::runtime.
struct runtime_format {
  const char *text;
};

// Marks text as a run-time format: the call compiles with any arguments that the engine
// can fetch (integers, strings, pointers), and the caller answers for their agreement with
// the format as for the C call.
[[nodiscard]] constexpr runtime_format runtime(const char *text) noexcept {
  return {text};
}

// The same for a format held in a std::string, whose text must outlive the call; a
// temporary one, zu::runtime(read_format()), lasts as long as the call that it is given to.
[[nodiscard]] inline runtime_format runtime(const std::string &text) noexcept {
  return {text.c_str()};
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
  constexpr checked_format(runtime_format format) noexcept : text_(format.text) {
    (detail::fetchable_at_run_time<Args>(), ...);
  }

  [[nodiscard]] constexpr const char *get() const noexcept {
    return text_;
  }

 private:
  const char *text_;
};

// The format of a call with the arguments args: their types are taken from the arguments,
// never from the format, as they are passed on: a wrapper that forwards A&&... gives
// references and cv-qualified types, read as the values they pass (an int& as an int, a
// char array as a char*). The routines below take their arguments by reference to const,
// so that a std::string reaches its c_str() uncopied.
template <class... Args>
using format_string = checked_format<detail::checked_type<Args>...>;

// As zu_printf.
template <class... Args>
inline int printf(format_string<Args...> format, const Args &...args) noexcept {
  return detail::print(format.get(), detail::passed(args)...);
}

// As zu_dprintf.
template <class... Args>
inline int dprintf(int fd, format_string<Args...> format, const Args &...args) noexcept {
  return detail::print_to(fd, format.get(), detail::passed(args)...);
}

// As zu_writef to standard output, file descriptor 1: the call's text in as few write(2)
// calls as it takes, one for up to 4096 bytes.
template <class... Args>
inline int print(format_string<Args...> format, const Args &...args) noexcept {
  return detail::write_whole(1, format.get(), detail::passed(args)...);
}

// As zu_writef.
template <class... Args>
inline int print(int fd, format_string<Args...> format, const Args &...args) noexcept {
  return detail::write_whole(fd, format.get(), detail::passed(args)...);
}

// As zu_snprintf.
template <class... Args>
inline int snprintf(char *buf, std::size_t n, format_string<Args...> format,
                    const Args &...args) noexcept {
  return detail::store(buf, n, format.get(), detail::passed(args)...);
}

// As zu_asprintf.
template <class... Args>
inline int asprintf(char **out, format_string<Args...> format, const Args &...args) noexcept {
  return detail::allocate(out, format.get(), detail::passed(args)...);
}

// The bytes of zu_printf as a std::string. A failing call throws (see the top of this file).
template <class... Args>
[[nodiscard]] std::string format(format_string<Args...> format, const Args &...args) {
  std::string text;
  detail::sink_call append(
      [&text](const char *bytes, std::size_t count) { text.append(bytes, count); });
  append.run(format.get(), detail::passed(args)...);
  return text;
}

// The bytes of zu_printf written through the output iterator out; the iterator past the
// last. A failing call throws (see the top of this file), its words before the failing one
// written.
template <class OutputIterator, class... Args>
OutputIterator format_to(OutputIterator out, format_string<Args...> format, const Args &...args) {
  detail::sink_call write([&out](const char *bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; i++) *out++ = bytes[i];
  });
  write.run(format.get(), detail::passed(args)...);
  return out;
}

}  // namespace zu

#endif  // C++20
#endif
