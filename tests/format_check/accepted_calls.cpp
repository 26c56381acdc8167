// SPDX-License-Identifier: MIT
// The table's calls made with the checked C++ routines, compiled with the compiler's printf
// check left on: they must compile without a warning and give what the C calls give.
#include "accepted_calls.h"

#include <stdio.h>

#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "libzu.hpp"

std::vector<Outcomes> cpp_calls() {
  std::vector<Outcomes> outcomes;
#define ROW(...) \
  ZU_RECORD_CALL(outcomes, zu::printf, zu::dprintf, zu::snprintf, zu::asprintf, zu::print, \
                 zu::print, __VA_ARGS__);
#include "accepted_calls.inc"
#undef ROW
  return outcomes;
}

namespace {

// A wrapper that forwards its arguments, as a user's logging function does: the format is
// checked against the types it forwards, references and cv-qualifiers looked through.
template <class... A>
std::string logged(zu::format_string<A...> format, A &&...args) {
  std::string text;
  zu::format_to(std::back_inserter(text), format, std::forward<A>(args)...);
  return text;
}

// A wrapper that takes its arguments by value and passes them on: its format names the same
// types as the routines' own, which take them by reference to const.
template <class... A>
std::string copied(zu::format_string<A...> format, A... args) {
  return zu::format(format, args...);
}

// The first kBounded bytes of a call by zu::format_to_n, and the whole length it gives.
constexpr size_t kBounded = 5;

template <class... A>
Outcome bounded(zu::format_string<A...> format, A &&...args) {
  char bytes[kBounded];
  const auto made = zu::format_to_n(bytes, kBounded, format, std::forward<A>(args)...);
  return {static_cast<int>(made.size), std::string(bytes, made.out)};
}

// The pieces of a call joined, and its result, by zu::cbprintf with a capturing lambda.
template <class... A>
Outcome joined(zu::format_string<A...> format, A &&...args) {
  std::string bytes;
  const int result = zu::cbprintf(
      [&bytes](const char *piece, size_t count) {
        bytes.append(piece, count);
        return 0;
      },
      format, std::forward<A>(args)...);
  return {result, bytes};
}

// The table's calls with zu::format, with zu::format_to through the wrapper, and with
// zu::format_to_n, zu::formatted_size and zu::cbprintf.
struct Formatted {
  std::string by_format, through_wrapper;
  Outcome bounded, joined;
  int size;
};

std::vector<Formatted> formatted_calls() {
  std::vector<Formatted> formatted;
#define ROW(...)                                                                      \
  formatted.push_back({zu::format(__VA_ARGS__), logged(__VA_ARGS__), bounded(__VA_ARGS__), \
                       joined(__VA_ARGS__), zu::formatted_size(__VA_ARGS__)});
#include "accepted_calls.inc"
#undef ROW
  return formatted;
}

const char *const kFormats[] = {
#define ROW(format, ...) format,
#include "accepted_calls.inc"
#undef ROW
};

std::string shown(const Outcome &outcome) {
  std::string text = std::to_string(outcome.result) + " \"";
  for (char c : outcome.bytes) text += c == '\0' ? std::string("\\0") : std::string(1, c);
  return text + "\"";
}

bool same(const char *format, const char *routine, const Outcome &cpp, const Outcome &c) {
  if (cpp == c) return true;
  fprintf(stderr, "FAIL: '%s' with %s: C++ %s, C %s\n", format, routine, shown(cpp).c_str(),
          shown(c).c_str());
  return false;
}

// A format known only at run time goes through zu::runtime unchecked, a failing one too,
// from a const char * or a std::string, with a string argument of each kind.
bool runtime_formats_pass() {
  const char *formats[] = {"[%d|%s]", "x%fy", "%5k"};
  bool passed = true;
  for (const char *format : formats) {
    char c[32] = "";
    const int c_result = zu_snprintf(c, sizeof c, format, 42, "rt");
    char cpp[32] = "";
    int cpp_result = zu::snprintf(cpp, sizeof cpp, zu::runtime(format), 42, "rt");
    passed = same(format, "zu::runtime", {cpp_result, cpp}, {c_result, c}) && passed;
    const std::string held(format);
    memset(cpp, 0, sizeof cpp);
    cpp_result = zu::snprintf(cpp, sizeof cpp, zu::runtime(held), 42, std::string("rt"));
    passed =
        same(format, "zu::runtime of a std::string", {cpp_result, cpp}, {c_result, c}) && passed;
    memset(cpp, 0, sizeof cpp);
    cpp_result = zu::snprintf(cpp, sizeof cpp, zu::runtime(std::string(format)), 42,
                              std::string_view("rt!", 2));
    passed =
        same(format, "zu::runtime with a std::string_view", {cpp_result, cpp}, {c_result, c}) &&
        passed;
  }
  return passed;
}

// One call of the string table, made with each routine of the family: all must give
// expected and its length.
bool all_give(const std::string &expected, const char *call, const Outcomes &made,
              const std::string &by_format, const std::string &through_wrapper) {
  const Outcome wanted{static_cast<int>(expected.size()), expected};
  const std::pair<const char *, Outcome> outcomes[] = {
      {"printf", made.printed},
      {"dprintf", made.dprinted},
      {"snprintf", made.stored},
      {"asprintf", made.allocated},
      {"print", made.printed_whole},
      {"print to a file", made.written_whole},
      {"format", {static_cast<int>(by_format.size()), by_format}},
      {"format_to", {static_cast<int>(through_wrapper.size()), through_wrapper}}};
  bool passed = true;
  for (const auto &[routine, outcome] : outcomes) {
    if (outcome == wanted) continue;
    fprintf(stderr, "FAIL: %s with %s: %s, expected %s\n", call, routine, shown(outcome).c_str(),
            shown(wanted).c_str());
    passed = false;
  }
  return passed;
}

// Types with a text of their own, each kind of it that a to_text can return.
namespace own {
struct point {
  int x, y;
};
std::string to_text(const point &p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}
enum class level { info, error };
std::string_view to_text(level l) {
  return l == level::info ? "info" : "error";
}
struct name {
  std::string text;
};
const std::string &to_text(const name &n) {
  return n.text;
}
struct tag {
  const char *text;
};
const char *to_text(const tag &t) {
  return t.text;
}
struct part {
  std::string_view text;
};
std::string_view to_text(const part &p) {
  return p.text;
}
}  // namespace own

// %s of a std::string prints its c_str(); of a std::string_view, what %.*s of its data and
// size prints: its width and precision apply to the view's bytes, an embedded NUL ends
// them, and nothing past the view's end is read.
bool string_calls_pass() {
  // Heap bytes with no NUL after them: a sanitized build stops at a read past the view.
  const std::vector<char> unterminated{'a', 'b', 'c'};
  const std::string_view abc(unterminated.data(), unterminated.size());
  const std::string_view hello = "hello";
  const std::string_view with_nul("ab\0cd", 5);
  const std::string_view empty;  // its data() is a null pointer
  // The longest view held inside the call's frame, and the shortest one copied to the heap,
  // this one a part of a longer text, so that its end is no NUL either.
  const std::string inside(zu::detail::kViewBytesHeldInside, 'i');
  const std::string outside_and_tail(zu::detail::kViewBytesHeldInside + 1, 'o');
  const std::string_view outside(outside_and_tail.data(), outside_and_tail.size() - 1);
  const std::string text = "text";
  const std::string ends_at_nul("ab\0cd", 5);
  bool passed = true;
#define STRING_ROW(expected, ...)                                                           \
  {                                                                                         \
    std::vector<Outcomes> made;                                                             \
    ZU_RECORD_CALL(made, zu::printf, zu::dprintf, zu::snprintf, zu::asprintf, zu::print,    \
                   zu::print, __VA_ARGS__);                                                 \
    passed = all_give(expected, #__VA_ARGS__, made.back(), zu::format(__VA_ARGS__),         \
                      logged(__VA_ARGS__)) &&                                               \
             passed;                                                                        \
  }
  // std::string_view: width, precision, flags, the empty view, an embedded NUL
  STRING_ROW("[hello] [  hello] [hello  ]", "[%s] [%7s] [%-7s]", hello, hello, hello)
  STRING_ROW("[hel] [hello] [hello] []", "[%.3s] [%.5s] [%.9s] [%.0s]", hello, hello, hello, hello)
  STRING_ROW("[    he] [he    ] [   hel]", "[%6.2s] [%-6.2s] [%*.*s]", hello, hello, 6, 3, hello)
  STRING_ROW("[00hello] [-0a0b] [hello  ]", "[%07s] [%05s] [%-07s]", hello, std::string_view("a-b"),
             hello)
  STRING_ROW("[] [   ] [] [   ]", "[%s] [%3s] [%.2s] [%-3s]", empty, empty, std::string_view(""),
             std::string_view(""))
  STRING_ROW("[ab] [   ab] [a]", "[%s] [%5s] [%.1s]", with_nul, with_nul, with_nul)
  // A view into an array without a terminator
  STRING_ROW("[abc] [ab] [abc  ] [  abc] [abc]", "[%s] [%.2s] [%-5s] [%5s] [%.4s]", abc, abc, abc,
             abc, abc)
  STRING_ROW("[bc] [a]", "[%s] [%s]", abc.substr(1), abc.substr(0, 1))
  // Views at the edge of the holder's own buffer and past it
  STRING_ROW("[" + inside + "]", "[%s]", std::string_view(inside))
  STRING_ROW("[" + std::string(outside) + "]", "[%s]", outside)
  STRING_ROW("[" + std::string(outside) + "]", "[%.200s]", outside)
  STRING_ROW("[  " + std::string(outside) + "] [ooo]", "[%*s] [%.3s]",
             static_cast<int>(outside.size() + 2), outside, outside)
  // std::string: its c_str(), a NUL in it ending the text as in a view
  STRING_ROW("[text] [  text] [te] [ab]", "[%s] [%6s] [%.2s] [%s]", text, text, text, ends_at_nul)
  STRING_ROW("[" + outside_and_tail + "]", "[%s]", outside_and_tail)
  // Mixed with the other kinds of argument, and the C strings beside them
  STRING_ROW("k=5 hello|0x1f|abc|c", "%s=%d %s|%#x|%s|%s", std::string("k"), 5, hello, 31U, "abc",
             static_cast<const char *>("c"))
  // A type's own text: returned as a std::string, a std::string_view (held in the call's
  // frame, or past 127 bytes on the heap), a std::string that it refers to, a C string
  STRING_ROW("[(1, -2)] [  error] [info ] [nm] [tg] [(null)]", "[%s] [%7s] [%-5s] [%.2s] [%s] [%s]",
             own::point{1, -2}, own::level::error, own::level::info, own::name{"nmx"},
             own::tag{"tg"}, own::tag{nullptr})
  STRING_ROW("[" + std::string(outside) + "] [ab]", "[%s] [%s]", own::part{outside},
             own::part{with_nul})
  STRING_ROW("5 (3, 4) 0x1f", "%d %s %#x", 5, own::point{3, 4}, 31U)
#undef STRING_ROW
  return passed;
}

// A file descriptor given as a literal 0, or as STDIN_FILENO, is the descriptor: no
// routine reads it as a null format.
bool descriptor_zero_passes() {
  FILE *file = tmpfile();
  const int saved = dup(0);
  dup2(fileno(file), 0);
  const int results[] = {zu::print(0, "print %d;", 1), zu::print(STDIN_FILENO, "print;"),
                         zu::dprintf(0, "dprintf %s;", "x"), zu::dprintf(STDIN_FILENO, "d;")};
  dup2(saved, 0);
  close(saved);
  const std::string bytes = file_contents(file);
  const Outcome wanted{static_cast<int>(bytes.size()), "print 1;print;dprintf x;d;"};
  return same("a literal 0", "print and dprintf",
              {results[0] + results[1] + results[2] + results[3], bytes}, wanted);
}

// Lvalues, const, volatile, arrays and strings through the wrappers.
bool lvalues_through_a_wrapper_pass() {
  int number = -5;
  const long wide = 7;
  volatile unsigned count = 3U;
  char text[] = "ab";
  const char *const pointer = text;
  std::string name = "name";
  const std::string_view part = "part";
  const std::string made = logged("%d %ld %u %s %s %p %s %s %s", number, wide, count, text, pointer,
                                  &number, "lit", name, part);
  const std::string made_by_value = copied("%d %ld %u %s %s %p %s %s %s", number, wide, count, text,
                                           pointer, &number, "lit", name, part);
  char expected[128];
  const int length = zu_snprintf(expected, sizeof expected, "%d %ld %u %s %s %p %s %s %s", number,
                                 wide, static_cast<unsigned>(count), text, pointer,
                                 static_cast<void *>(&number), "lit", "name", "part");
  return same("lvalues", "the forwarding wrapper", {static_cast<int>(made.size()), made},
              {length, expected}) &&
         same("lvalues", "the copying wrapper",
              {static_cast<int>(made_by_value.size()), made_by_value}, {length, expected});
}

}  // namespace

int main() {
  const std::vector<Outcomes> cpp = cpp_calls();
  const std::vector<Outcomes> c = c_calls();
  bool passed = cpp.size() == c.size() && cpp.size() == std::size(kFormats);
  for (size_t i = 0; passed && i < cpp.size(); i++) {
    passed = same(kFormats[i], "printf", cpp[i].printed, c[i].printed) && passed;
    passed = same(kFormats[i], "dprintf", cpp[i].dprinted, c[i].dprinted) && passed;
    passed = same(kFormats[i], "snprintf", cpp[i].stored, c[i].stored) && passed;
    passed = same(kFormats[i], "asprintf", cpp[i].allocated, c[i].allocated) && passed;
    passed = same(kFormats[i], "print", cpp[i].printed_whole, c[i].printed_whole) && passed;
    passed = same(kFormats[i], "print to fd", cpp[i].written_whole, c[i].written_whole) && passed;
    // The destinations agree among themselves, and a correct format never fails.
    passed = cpp[i].printed.result >= 0 && cpp[i].printed == cpp[i].dprinted &&
             cpp[i].printed == cpp[i].stored && cpp[i].printed == cpp[i].allocated &&
             cpp[i].printed == cpp[i].printed_whole && cpp[i].printed == cpp[i].written_whole &&
             passed;
  }
  const std::vector<Formatted> formatted = formatted_calls();
  passed = passed && formatted.size() == cpp.size();
  for (size_t i = 0; passed && i < cpp.size(); i++) {
    const Outcome &stored = cpp[i].stored;
    const Formatted &made = formatted[i];
    passed = same(kFormats[i], "format", {static_cast<int>(made.by_format.size()), made.by_format},
                  stored) &&
             passed;
    passed = same(kFormats[i], "format_to",
                  {static_cast<int>(made.through_wrapper.size()), made.through_wrapper}, stored) &&
             passed;
    const Outcome first_bytes{stored.result, stored.bytes.substr(0, kBounded)};
    passed = same(kFormats[i], "format_to_n", made.bounded, first_bytes) && passed;
    passed = same(kFormats[i], "cbprintf", made.joined, stored) && passed;
    passed = same(kFormats[i], "formatted_size", {made.size, stored.bytes}, stored) && passed;
  }
  passed = lvalues_through_a_wrapper_pass() && passed;
  passed = runtime_formats_pass() && passed;
  passed = string_calls_pass() && passed;
  passed = descriptor_zero_passes() && passed;
  printf("%zu calls: %s\n", cpp.size(), passed ? "passed" : "FAILED");
  return passed ? 0 : 1;
}
