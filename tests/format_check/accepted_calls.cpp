// SPDX-License-Identifier: MIT
// The table's calls made with the checked C++ routines, compiled with the compiler's printf
// check left on: they must compile without a warning and give what the C calls give.
#include "accepted_calls.h"

#include <stdio.h>

#include <iterator>
#include <utility>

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

// The table's calls with zu::format, and with zu::format_to through the wrapper.
struct Formatted {
  std::string by_format, through_wrapper;
};

std::vector<Formatted> formatted_calls() {
  std::vector<Formatted> formatted;
#define ROW(...) formatted.push_back({zu::format(__VA_ARGS__), logged(__VA_ARGS__)});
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

// A format known only at run time goes through zu::runtime unchecked, a failing one too.
bool runtime_formats_pass() {
  const char *formats[] = {"[%d|%s]", "x%fy", "%5k"};
  bool passed = true;
  for (const char *format : formats) {
    char cpp[32] = "";
    char c[32] = "";
    const int cpp_result = zu::snprintf(cpp, sizeof cpp, zu::runtime(format), 42, "rt");
    const int c_result = zu_snprintf(c, sizeof c, format, 42, "rt");
    passed = same(format, "zu::runtime", {cpp_result, cpp}, {c_result, c}) && passed;
  }
  return passed;
}

// Lvalues, const, volatile and an array through the wrapper.
bool lvalues_through_a_wrapper_pass() {
  int number = -5;
  const long wide = 7;
  volatile unsigned count = 3U;
  char text[] = "ab";
  const char *const pointer = text;
  const std::string made =
      logged("%d %ld %u %s %s %p", number, wide, count, text, pointer, &number);
  char expected[64];
  const int length =
      zu_snprintf(expected, sizeof expected, "%d %ld %u %s %s %p", number, wide,
                  static_cast<unsigned>(count), text, pointer, static_cast<void *>(&number));
  return same("lvalues", "the wrapper", {static_cast<int>(made.size()), made}, {length, expected});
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
  }
  passed = lvalues_through_a_wrapper_pass() && passed;
  passed = runtime_formats_pass() && passed;
  printf("%zu calls: %s\n", cpp.size(), passed ? "passed" : "FAILED");
  return passed ? 0 : 1;
}
