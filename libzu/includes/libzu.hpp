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
// bool promote to an int), a char*, a const char*, a std::string, a std::string_view, a
// type with a to_text of its own (below) or a null pointer for s, an object pointer or a
// null pointer for p. The calls then cost what the C calls cost. A letter that the C
// library reads and this language lacks is refused too, where the word before it would
// print as text or fail: the length letters z, j, t, L, q and Z (%zu), and the conversions
// o, a, A, E, F, G, C, S, m, b and B (%o, %m, %04o; "%%o" is the text %o). The lines of the
// first error name the word refused by its byte offset in the format and the argument by
// its number after the format: g++ as word_at_offset<9> and argument_number<2> (an offset
// past 255 as word_at_offset_past_255), clang++ as word_at_offset(9, ...) and
// argument_number(2, ...).
//
// The engine fetches a NUL-terminated const char * for s: a std::string is passed as its
// c_str(), and a std::string_view as a NUL-terminated copy of its bytes that lives until
// the call returns, inside the call's own frame for a view of up to 127 bytes, on the heap
// for a longer one. Either prints what %.*s of its data and size would: the width and the
// precision apply to those bytes, an embedded NUL ends the text, and nothing past the end
// of a view is read. The heap copy is a std::string: where it cannot be made, zu::format
// and zu::format_to throw its std::bad_alloc, and the noexcept routines end the program.
//
// A type of one's own (a class or an enumeration) is text for s, and for s alone, when
// argument-dependent lookup finds a to_text(const T &) for it that returns a std::string, a
// std::string_view or a const char *. Its text lives until the call returns, and costs what
// it is: a std::string that to_text returns is a heap block of its own, so such a call is
// not async-signal-safe; a std::string_view is copied as any view is (in the call's frame
// up to 127 bytes); a const char *, or a reference to a std::string that outlives the call,
// costs nothing.
//
//   std::string line = zu::format("%s=%d", key, value);         // on zu_vcbprintf
//   zu::format_to(std::back_inserter(bytes), "%#lx", mask);      // any output iterator
//   auto [end, size] = zu::format_to_n(buf, sizeof buf, "%s", t); // at most n bytes
//   int length = zu::formatted_size("%5d|%s", n, name);         // nothing written
//   zu::cbprintf([&ring](const char *bytes, std::size_t count) { return ring.put(bytes, count); },
//                "%s: %d\n", what, code);                     // pieces to any callable
//
// zu::format, zu::format_to and zu::format_to_n report a failing call (-1: a run-time format
// that fails, more than 2147483647 bytes, no memory) as a std::system_error of errno's code,
// and pass on what the string or the iterator throws; built without exceptions, they end
// the program with std::abort(), as the standard library does when it cannot throw.
// zu::formatted_size and zu::cbprintf are the C calls' results: -1 with errno set; what
// cbprintf's callable throws stops the call and passes through it.
//
// Async-signal safety: zu::printf, zu::dprintf, zu::print, zu::snprintf, zu::formatted_size,
// zu::cbprintf with a callable that is safe, and zu::format_to_n through an iterator that is
// (a char array), are as safe in a signal handler as the C calls, with arguments that need
// no heap block: no std::string_view of 128 bytes or more, no to_text that returns a
// std::string. A failing zu::format_to_n throws, which a handler must not; with a checked
// format it fails only beyond 2147483647 bytes. zu::format, zu::format_to into a growing
// container and zu::asprintf allocate.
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
  own_text,       // a class or enumeration with a to_text of its own: text for s alone
  text_of_another_type,  // a class or enumeration whose to_text gives no text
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

// A type's own text: a function to_text(const T &) that argument-dependent lookup finds,
// and only it. The deleted to_text here hides any that an enclosing namespace declares, and
// loses to a type's own, which is no template.
namespace own_text_lookup {
template <class T>
void to_text(const T &) = delete;

template <class T>
concept offers_text = (std::is_class_v<T> || std::is_union_v<T> || std::is_enum_v<T>) &&
                      requires(const T &value) { to_text(value); };

template <class T>
using text_type = decltype(to_text(std::declval<const T &>()));

template <class T>
constexpr text_type<T> text_of(const T &value) {
  return to_text(value);
}
}  // namespace own_text_lookup

using own_text_lookup::offers_text;
using own_text_lookup::text_of;
using own_text_lookup::text_type;

// What %s can take from a to_text: a std::string (returned or referred to), a
// std::string_view, or a C string.
template <class R>
inline constexpr bool is_text_type =
    std::is_same_v<std::remove_cvref_t<R>, std::string> ||
    std::is_same_v<std::remove_cvref_t<R>, std::string_view> ||
    std::is_same_v<std::remove_cvref_t<R>, const char *> ||
    std::is_same_v<std::remove_cvref_t<R>, char *>;

template <class T>
consteval argument_type classify() noexcept {
  if constexpr (std::is_same_v<T, std::nullptr_t>) {
    return {argument_class::null_pointer, 0};
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    return {argument_class::string_object, 0};
  } else if constexpr (offers_text<T>) {
    // Before the integers: an enumeration with a text of its own is passed as that text.
    const bool text = is_text_type<text_type<T>>;
    return {text ? argument_class::own_text : argument_class::text_of_another_type, 0};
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
  to_text_gives_no_text,
  c_letter_as_text,  // the '%' before a letter of the C library alone: both print as text
  c_letter_fails,    // a word before such a letter: it has no conversion letter
};

// Not constexpr, and never defined: calling one while a format is checked stops the
// compilation. Each is named after its problem, so that the first line of the diagnostic
// says it in words; the lines with it name the word refused, by its offset in the format,
// and the argument, counted from 1 after the format (see report_refusal).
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
void s_takes_a_char_pointer_const_char_pointer_std_string_std_string_view_null_or_a_type_with_to_text(
    const char *word, int argument);
void p_fetches_a_pointer_an_object_pointer_or_null(const char *word, int argument);
void to_text_returns_no_text_give_a_std_string_a_std_string_view_or_a_const_char_pointer(
    const char *word, int argument);
// The refusals of the C library's letters, in the table below: defined, since the table is
// linked wherever the check runs at run time (its tests), but as the others, called only
// where a format is checked, which stops there.
inline void z_j_t_L_q_are_no_length_letters_of_zu_printf_this_word_prints_as_text(const char *,
                                                                                  int) {}
inline void z_j_t_L_q_are_no_length_letters_of_zu_printf_so_the_call_would_fail(const char *, int) {}
inline void o_converts_in_the_C_library_only_zu_printf_prints_it_as_text_a_percent_of_text_is_percent_percent(
    const char *, int) {}
inline void m_converts_in_the_C_library_only_zu_printf_prints_it_as_text_a_percent_of_text_is_percent_percent(
    const char *, int) {}
inline void a_converts_in_the_C_library_only_zu_printf_prints_it_as_text_a_percent_of_text_is_percent_percent(
    const char *, int) {}
inline void A_converts_in_the_C_library_only_zu_printf_prints_it_as_text_a_percent_of_text_is_percent_percent(
    const char *, int) {}
inline void E_converts_in_the_C_library_only_zu_printf_prints_it_as_text_a_percent_of_text_is_percent_percent(
    const char *, int) {}
inline void F_converts_in_the_C_library_only_zu_printf_prints_it_as_text_a_percent_of_text_is_percent_percent(
    const char *, int) {}
inline void G_converts_in_the_C_library_only_zu_printf_prints_it_as_text_a_percent_of_text_is_percent_percent(
    const char *, int) {}
inline void C_converts_in_the_C_library_only_zu_printf_prints_it_as_text_a_percent_of_text_is_percent_percent(
    const char *, int) {}
inline void S_converts_in_the_C_library_only_zu_printf_prints_it_as_text_a_percent_of_text_is_percent_percent(
    const char *, int) {}
inline void b_converts_in_the_C_library_only_zu_printf_prints_it_as_text_a_percent_of_text_is_percent_percent(
    const char *, int) {}
inline void B_converts_in_the_C_library_only_zu_printf_prints_it_as_text_a_percent_of_text_is_percent_percent(
    const char *, int) {}

using refusal_function = void (*)(const char *word, int argument);

// A letter that the C library's printf reads in a '%' word and this language lacks, with
// the refusal of each place it can stand in: right after the '%', where the '%' and the
// letter print as text, and after a word's flags, fields or length letters, which then make
// a word without a conversion letter.
struct c_library_letter {
  char letter;
  refusal_function as_text;
  refusal_function after_a_word;
};

// The C library's letters that this language lacks, one row each: the length letters of
// POSIX and glibc's Z, then the conversions of POSIX (o, a, A, E, F, G, and the wide C and S)
// and of glibc (m, and the binary b and B). This language refuses e, f, g and n itself.
inline constexpr c_library_letter kCLibraryLetters[] = {
    {'z', &z_j_t_L_q_are_no_length_letters_of_zu_printf_this_word_prints_as_text,
     &z_j_t_L_q_are_no_length_letters_of_zu_printf_so_the_call_would_fail},
    {'j', &z_j_t_L_q_are_no_length_letters_of_zu_printf_this_word_prints_as_text,
     &z_j_t_L_q_are_no_length_letters_of_zu_printf_so_the_call_would_fail},
    {'t', &z_j_t_L_q_are_no_length_letters_of_zu_printf_this_word_prints_as_text,
     &z_j_t_L_q_are_no_length_letters_of_zu_printf_so_the_call_would_fail},
    {'L', &z_j_t_L_q_are_no_length_letters_of_zu_printf_this_word_prints_as_text,
     &z_j_t_L_q_are_no_length_letters_of_zu_printf_so_the_call_would_fail},
    {'q', &z_j_t_L_q_are_no_length_letters_of_zu_printf_this_word_prints_as_text,
     &z_j_t_L_q_are_no_length_letters_of_zu_printf_so_the_call_would_fail},
    {'Z', &z_j_t_L_q_are_no_length_letters_of_zu_printf_this_word_prints_as_text,
     &z_j_t_L_q_are_no_length_letters_of_zu_printf_so_the_call_would_fail},
// A conversion's row: its letter, and its one refusal for both places.
#define ZU_C_CONVERSION(c)                                                                           \
  {#c[0], &c##_converts_in_the_C_library_only_zu_printf_prints_it_as_text_a_percent_of_text_is_percent_percent, \
   &c##_converts_in_the_C_library_only_zu_printf_prints_it_as_text_a_percent_of_text_is_percent_percent}
    ZU_C_CONVERSION(o),
    ZU_C_CONVERSION(a),
    ZU_C_CONVERSION(A),
    ZU_C_CONVERSION(E),
    ZU_C_CONVERSION(F),
    ZU_C_CONVERSION(G),
    ZU_C_CONVERSION(C),
    ZU_C_CONVERSION(S),
    ZU_C_CONVERSION(m),
    ZU_C_CONVERSION(b),
    ZU_C_CONVERSION(B),
#undef ZU_C_CONVERSION
};

// The index of c's row, or -1 when c is none of these letters (NUL included). An index, not
// a pointer: g++ with -fsanitize=undefined cannot compare a pointer into a table with null
// while it checks a format.
constexpr int c_library_letter_row(char c) noexcept {
  for (int row = 0; row < static_cast<int>(sizeof kCLibraryLetters / sizeof kCLibraryLetters[0]);
       row++) {
    if (kCLibraryLetters[row].letter == c) return row;
  }
  return -1;
}

// The first problem of a format: the offset of its word; the index of its argument, the
// one that the word fetches first, or would fetch next where it fetches none, or the first
// one too many; and for a letter of the C library, the index of its row.
struct verdict {
  problem found;
  int word;
  int argument;
  int letter_row = -1;
};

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
             given.kind == argument_class::own_text ||
             given.kind == argument_class::null_pointer;
    case fetch::pointer:
      return given.kind == argument_class::char_pointer ||
             given.kind == argument_class::object_pointer ||
             given.kind == argument_class::null_pointer;
  }
  return false;
}

constexpr problem mismatch(fetch what, argument_type given) noexcept {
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
      return given.kind == argument_class::text_of_another_type ? problem::to_text_gives_no_text
                                                                : problem::needs_string;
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

  // A '%' of text before a letter that the C library converts or reads as a length: the
  // C library would convert what follows, which prints as text here.
  constexpr bool text(const char *bytes, long) noexcept {
    if (bytes[0] != '%' || bytes[1] == '%') return true;
    return stop(problem::c_letter_as_text, bytes, next_, c_library_letter_row(bytes[1]));
  }
  constexpr bool plain(const char *word, int) noexcept {
    PercentWord parts{};
    length_of_word(word, parts);
    return conversion(word, parts);
  }
  constexpr bool conversion(const char *word, const PercentWord &parts) noexcept {
    // Such a letter after a word's flags, fields or length letters ends the word before it.
    if (parts.letter == '\0') {
      const int row = c_library_letter_row(word[parts.length]);
      if (row >= 0) return stop(problem::c_letter_fails, word, next_, row);
    }
    // A field too large is the word's own: its first argument is named, not the next.
    const int first = next_;
    const problem found = check_conversion(parts);
    const bool of_a_field = found == problem::width_too_large || found == problem::precision_too_large;
    return stop(found, word, of_a_field ? first : next_);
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
    const Conversion &conversion = *conversion_of(parts.letter);
    if (conversion.makes == Makes::refused) return problem::unsupported_conversion;
    const int stars = (parts.width.star ? 1 : 0) + (parts.has_precision && parts.precision.star ? 1 : 0);
    for (int star = 0; star < stars; star++, next_++) {
      if (next_ == count_) return problem::too_few_arguments;
      if (!accepts(fetch::star, given_[next_])) return problem::star_needs_int;
    }
    fetch what = fetch::int_value;
    if (value_fetch(conversion, parts.wide, what)) {
      if (next_ == count_) return problem::too_few_arguments;
      if (!accepts(what, given_[next_])) return mismatch(what, given_[next_]);
      next_++;
    }
    if (!parts.width.fits) return problem::width_too_large;
    if (parts.has_precision && !parts.precision.fits) return problem::precision_too_large;
    return problem::none;
  }

  // A problem of a letter of the C library is no problem when there is no such letter.
  constexpr bool stop(problem found, const char *word, int argument,
                      int letter_row = -1) noexcept {
    const bool of_a_letter = found == problem::c_letter_as_text || found == problem::c_letter_fails;
    if (found == problem::none || (of_a_letter && letter_row < 0)) return true;
    found_ = {found, static_cast<int>(word - format_), argument, letter_row};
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

// A refused call: its first problem, and the format that has it.
struct refusal {
  verdict found;
  const char *format;
};

consteval void report(const refusal *refused) {
  const char *word = refused->format + refused->found.word;
  const int argument = refused->found.argument + 1;
  switch (refused->found.found) {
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
      return s_takes_a_char_pointer_const_char_pointer_std_string_std_string_view_null_or_a_type_with_to_text(
          word, argument);
    case problem::needs_pointer:
      return p_fetches_a_pointer_an_object_pointer_or_null(word, argument);
    case problem::to_text_gives_no_text:
      return to_text_returns_no_text_give_a_std_string_a_std_string_view_or_a_const_char_pointer(
          word, argument);
    case problem::c_letter_as_text:
      return kCLibraryLetters[refused->found.letter_row].as_text(word, argument);
    case problem::c_letter_fails:
      return kCLibraryLetters[refused->found.letter_row].after_a_word(word, argument);
  }
}

// The word and the argument of a refusal, named in the first error: each is a call of its
// own on the way to report(), whose frame the compiler shows with the error.
#if defined(__clang__)
// clang++ shows the values of each call's arguments in the notes under its first error:
// "in call to 'word_at_offset(9, &refused)'", "in call to 'argument_number(2, &refused)'".
consteval void argument_number(int, const refusal *refused) {
  report(refused);
}
consteval void word_at_offset(int, const refusal *refused) {
  argument_number(refused->found.argument + 1, refused);
}
consteval void report_refusal(const refusal *refused) {
  word_at_offset(refused->found.word, refused);
}
#else
// g++ shows each call as it is written, with its template arguments, but not the values of
// its arguments: the offset and the number are template arguments, chosen by a switch over
// the first 256 offsets and 64 numbers: "in 'constexpr' expansion of
// 'zu::detail::word_at_offset<9>(refused)'", "... 'zu::detail::argument_number<2>(refused)'".
// Each value named is a template instantiated in every file that includes this one: 256
// offsets cost g++ about 0.03 s a file, 1024 about 0.08. Past them, the frame says so.
#define ZU_CASES_4(first, step) step(first) step(first + 1) step(first + 2) step(first + 3)
#define ZU_CASES_16(first, step)                                                   \
  ZU_CASES_4(first, step) ZU_CASES_4(first + 4, step) ZU_CASES_4(first + 8, step) \
  ZU_CASES_4(first + 12, step)
#define ZU_CASES_64(first, step)                                                       \
  ZU_CASES_16(first, step) ZU_CASES_16(first + 16, step) ZU_CASES_16(first + 32, step) \
  ZU_CASES_16(first + 48, step)
#define ZU_CASES_256(first, step)                                                       \
  ZU_CASES_64(first, step) ZU_CASES_64(first + 64, step) ZU_CASES_64(first + 128, step) \
  ZU_CASES_64(first + 192, step)

template <int Number>
consteval void argument_number(const refusal *refused) {
  report(refused);
}
consteval void argument_number_past_64(const refusal *refused) {
  report(refused);
}
consteval void find_argument_number(const refusal *refused) {
#define ZU_ARGUMENT_CASE(n) \
  case n:                   \
    return argument_number<n>(refused);
  switch (refused->found.argument + 1) {
    ZU_CASES_64(1, ZU_ARGUMENT_CASE)
    default:
      return argument_number_past_64(refused);
  }
#undef ZU_ARGUMENT_CASE
}

template <int Offset>
consteval void word_at_offset(const refusal *refused) {
  find_argument_number(refused);
}
consteval void word_at_offset_past_255(const refusal *refused) {
  find_argument_number(refused);
}
consteval void report_refusal(const refusal *refused) {
#define ZU_OFFSET_CASE(n) \
  case n:                 \
    return word_at_offset<n>(refused);
  switch (refused->found.word) {
    ZU_CASES_256(0, ZU_OFFSET_CASE)
    default:
      return word_at_offset_past_255(refused);
  }
#undef ZU_OFFSET_CASE
}

#undef ZU_CASES_256
#undef ZU_CASES_64
#undef ZU_CASES_16
#undef ZU_CASES_4
#endif

// The C calls, with their arguments in a va_list: the v-forms carry the format attribute
// only for a va_list, so nothing here asks the compiler to check a format it cannot see.
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
// NOLINTBEGIN(cert-dcl50-cpp): only a variadic function can make a va_list
inline int each_byte_to_stdout(const char *format, ...) noexcept {
  va_list ap;
  va_start(ap, format);
  const int length = zu_vprintf(format, ap);
  va_end(ap);
  return length;
}
inline int each_byte_to_fd(int fd, const char *format, ...) noexcept {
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
inline constexpr bool fetchable = classify<T>().kind != argument_class::other &&
                                  classify<T>().kind != argument_class::text_of_another_type;

template <class T>
constexpr void fetchable_at_run_time() noexcept {
  static_assert(fetchable<T>,
                "zu::runtime: the engine fetches integers, pointers and strings only (a char "
                "pointer, a const char pointer, a std::string, a std::string_view or a type "
                "with a to_text of its own), and this argument is none of them");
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

// The std::string that a to_text returns, kept until the call returns.
class held_string {
 public:
  const char *keep(std::string text) noexcept {
    kept_ = std::move(text);
    return kept_.c_str();
  }

 private:
  std::string kept_;
};

// What an argument that needs no copy is held in: nothing.
struct held_nothing {};

// How the text that a to_text gives reaches the engine: a view copied as any view is, a
// std::string made for the call kept until it returns, a std::string that outlives the
// call (a reference to one) and a C string passed as they are.
enum class own_text_kind : unsigned char { view, made_string, lasting_string, c_string };

template <class T>
consteval own_text_kind own_text_kind_of() noexcept {
  using text = text_type<T>;
  if constexpr (std::is_same_v<std::remove_cvref_t<text>, std::string_view>) {
    return own_text_kind::view;
  } else if constexpr (std::is_same_v<std::remove_cvref_t<text>, std::string>) {
    return std::is_lvalue_reference_v<text> ? own_text_kind::lasting_string
                                            : own_text_kind::made_string;
  } else {
    return own_text_kind::c_string;
  }
}

// What the text of an argument of type T must be held in while the call runs: a view's
// copy, a string made for the call, or nothing when the text outlives the call by itself.
template <class T>
consteval auto holder_for() noexcept {
  if constexpr (std::is_same_v<T, std::string_view>) {
    return std::type_identity<held_view>{};
  } else if constexpr (classify<T>().kind == argument_class::own_text) {
    if constexpr (own_text_kind_of<T>() == own_text_kind::view) {
      return std::type_identity<held_view>{};
    } else if constexpr (own_text_kind_of<T>() == own_text_kind::made_string) {
      return std::type_identity<held_string>{};
    } else {
      return std::type_identity<held_nothing>{};
    }
  } else {
    return std::type_identity<held_nothing>{};
  }
}

template <class T>
using holder_of = typename decltype(holder_for<T>())::type;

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
  } else if constexpr (classify<type>().kind == argument_class::own_text) {
    constexpr own_text_kind kind = own_text_kind_of<type>();
    if constexpr (kind == own_text_kind::view) {
      return holder.hold(text_of(argument));
    } else if constexpr (kind == own_text_kind::made_string) {
      return holder.keep(text_of(argument));
    } else if constexpr (kind == own_text_kind::lasting_string) {
      return text_of(argument).c_str();
    } else {
      return static_cast<const char *>(text_of(argument));
    }
  } else if constexpr (fetchable<type>) {
    return argument;
  } else {
    return 0;
  }
}

// One call's pieces, handed to put(bytes, count) as the engine hands them on; put returns 0
// to go on. What put throws cannot pass through the C call: it is kept, the call stopped,
// and thrown again once the C call has returned. A put that cannot throw costs nothing more
// than the C call's own function.
template <class Put>
class piece_call {
  static constexpr bool kCannotThrow = std::is_nothrow_invocable_v<Put &, const char *, std::size_t>;

 public:
  explicit piece_call(Put &put) noexcept : put_(put) {}

  // zu_cbprintf's result: the length, or -1 with errno set.
  template <class... Args>
  int run(const char *format, Args... args) noexcept(kCannotThrow) {
    const int length = call_back(&piece_call::put, this, format, args...);
#if defined(__cpp_exceptions)
    if constexpr (!kCannotThrow) {
      if (thrown_) std::rethrow_exception(thrown_);
    }
#endif
    return length;
  }

 private:
  static int put(void *context, const char *bytes, std::size_t count) noexcept {
    auto *self = static_cast<piece_call *>(context);
#if defined(__cpp_exceptions)
    if constexpr (!kCannotThrow) {
      try {
        return static_cast<int>(self->put_(bytes, count));
      } catch (...) {
        self->thrown_ = std::current_exception();
        return 1;
      }
    }
#endif
    return static_cast<int>(self->put_(bytes, count));
  }

  struct nothing_thrown {};
  Put &put_;
#if defined(__cpp_exceptions)
  [[no_unique_address]] std::conditional_t<kCannotThrow, nothing_thrown, std::exception_ptr> thrown_;
#endif
};

// The failure of zu::format, zu::format_to or zu::format_to_n: a std::system_error of
// errno's code, or, built without exceptions, the end of the program.
[[noreturn]] inline void fail_with_errno(const char *routine) {
#if defined(__cpp_exceptions)
  throw std::system_error(errno, std::generic_category(), routine);
#else
  (void)routine;
  std::abort();
#endif
}

// One call's bytes, handed to write(bytes, count), which returns nothing; the length, the
// call's failure thrown (see fail_with_errno).
template <class Write, class... Args>
std::size_t write_pieces(const char *routine, Write write, const char *format, Args... args) {
  auto put = [&write](const char *bytes, std::size_t count) noexcept(
                 std::is_nothrow_invocable_v<Write &, const char *, std::size_t>) {
    write(bytes, count);
    return 0;
  };
  const int length = piece_call(put).run(format, args...);
  if (length < 0) fail_with_errno(routine);
  return static_cast<std::size_t>(length);
}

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
  // Any constant text, but no integer: a literal 0 is a null pointer constant, and would
  // make zu::print(0, "...") read as a format of 0.
  template <class Text>
    requires std::is_convertible_v<const Text &, const char *> && (!std::is_integral_v<Text>)
  consteval checked_format(const Text &text) noexcept : text_(text) {
    // One element more, so that the array is never empty.
    constexpr detail::argument_type given[] = {detail::classify<Args>()..., {}};
    constexpr int count = static_cast<int>(sizeof...(Args));
    const detail::refusal refused{detail::check_format(text_, given, count), text_};
    if (refused.found.found != detail::problem::none) detail::report_refusal(&refused);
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
  return detail::each_byte_to_stdout(format.get(), detail::passed(args)...);
}

// As zu_dprintf.
template <class... Args>
inline int dprintf(int fd, format_string<Args...> format, const Args &...args) noexcept {
  return detail::each_byte_to_fd(fd, format.get(), detail::passed(args)...);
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
  detail::write_pieces(
      "zu::format", [&text](const char *bytes, std::size_t count) { text.append(bytes, count); },
      format.get(), detail::passed(args)...);
  return text;
}

// The bytes of zu_printf written through the output iterator out; the iterator past the
// last. A failing call throws (see the top of this file), its words before the failing one
// written.
template <class OutputIterator, class... Args>
OutputIterator format_to(OutputIterator out, format_string<Args...> format, const Args &...args) {
  detail::write_pieces(
      "zu::format_to",
      [&out](const char *bytes, std::size_t count) noexcept(noexcept(*out++ = *bytes)) {
        for (std::size_t i = 0; i < count; i++) *out++ = bytes[i];
      },
      format.get(), detail::passed(args)...);
  return out;
}

// What zu::format_to_n made: the iterator past the last byte written, and the length of
// the whole text, written or not.
template <class OutputIterator>
struct format_to_n_result {
  OutputIterator out;
  std::size_t size;
};

// The first n bytes of zu_printf written through the output iterator out, and the length
// of the whole text. A failing call throws as zu::format_to does, its bytes before the
// failing word written, up to n.
template <class OutputIterator, class... Args>
format_to_n_result<OutputIterator> format_to_n(OutputIterator out, std::size_t n,
                                               format_string<Args...> format,
                                               const Args &...args) {
  std::size_t room = n;
  const std::size_t size = detail::write_pieces(
      "zu::format_to_n",
      [&out, &room](const char *bytes, std::size_t count) noexcept(noexcept(*out++ = *bytes)) {
        const std::size_t taken = count < room ? count : room;
        for (std::size_t i = 0; i < taken; i++) *out++ = bytes[i];
        room -= taken;
      },
      format.get(), detail::passed(args)...);
  return {out, size};
}

// The length of zu_printf's text, nothing written: zu_snprintf of no buffer. -1 with errno
// set where the call would fail.
template <class... Args>
[[nodiscard]] int formatted_size(format_string<Args...> format, const Args &...args) noexcept {
  return detail::store(nullptr, 0, format.get(), detail::passed(args)...);
}

// As zu_cbprintf, with put any callable that takes a piece as put(bytes, count), a
// const char * and a std::size_t, and returns 0 to go on: a lambda with captures too. Its
// result: the length, or -1 with errno set, by the engine or by put where put stopped the
// call. What put throws stops the call and passes through it.
template <class Put, class... Args>
int cbprintf(Put &&put, format_string<Args...> format, const Args &...args) noexcept(
    std::is_nothrow_invocable_v<std::remove_reference_t<Put> &, const char *, std::size_t>) {
  static_assert(std::is_invocable_r_v<int, std::remove_reference_t<Put> &, const char *, std::size_t>,
                "zu::cbprintf: put is called as put(bytes, count), with a const char * and a "
                "std::size_t, and returns an int: 0 to go on, anything else to stop the call");
  if constexpr (std::is_invocable_r_v<int, std::remove_reference_t<Put> &, const char *, std::size_t>) {
    return detail::piece_call<std::remove_reference_t<Put>>(put).run(format.get(),
                                                                      detail::passed(args)...);
  } else {
    return -1;
  }
}

}  // namespace zu

#endif  // C++20
#endif
