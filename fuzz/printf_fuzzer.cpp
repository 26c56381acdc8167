// SPDX-License-Identifier: MIT
// The engine behind zu_printf and its family, with a format and argument values drawn from
// the input, held to the engine's own stages and to an expectation made without either.
//
// Input: the format, a NUL byte, then the bytes the argument values are read from, in
// format order and little-endian: 2 bytes for a '*' value, 4 for an int or unsigned int, 8
// for a long, an unsigned long or a pointer, and 1 for a string. A '*' value is the number
// the two bytes hold, but their two lowest values stand for INT_MIN and INT_MIN + 1 and
// their two highest for INT_MAX - 1 and INT_MAX. A string's byte picks with its low three
// bits null or one of a fixed set of strings, and with the next two the filler in front of
// it: none, or some hundreds or thousands of bytes, so that a short input makes a long word.
// Two more bytes pick an allocation of the stages to fail, or none. Missing bytes read as 0.
//
// The format is cut into words as the engine cuts them, so that every argument is passed
// with the very type its conversion fetches. Each word alone goes to the engine and to the
// stages (engine_agreement.h): the engine on every destination, held to the stages' own
// destinations for one input in 8 and to what the stages' pieces give for the others
// (sampled_for); they must agree, and what they make is checked against the expectation:
// - a number (d, i, u, x, X): snprintf of the same conversion, with what has no effect
//   here taken out of it (h, the apostrophe, '0' beside a precision, '#' on other than x
//   and X, '+' and ' ' on other than d and i). Two documented differences are added
//   to snprintf's text: '#' writes its prefix for the value 0 too, and the space flag on
//   u, x and X takes the place of one pad character, or else goes in front.
// - a text (c, s, p, %): the text itself, cut by a precision for s, padded to the width
//   with spaces, or with zeros and the first sign moved to the front;
// - a literal word is made as it stands ('%%' as "%"); a word without a conversion
//   letter, with e, f, g or n, or with a field beyond an int, fails with -1 and makes
//   nothing.
// Then the words go to both engines in groups, each with at most kMaxArguments arguments:
// the words of a format do not depend on what follows them, so the groups must make what
// the words made alone. Last, the groups go to the stages into a buffer, the allocation the
// input picks failing: the pick counts round all the allocations the stages make for the
// words, so that it reaches each of them however many there are. The call that meets the
// failure returns -1 with ENOMEM, having stored exactly the words before the failing one,
// and leaves no block live; no further call is made.
//
// Fields wider than kFieldLimit are skipped, and so are inputs whose fields and strings
// add up to more than kOutputBudget: the stages make each text whole. A field beyond the
// int range is kept: the engine refuses it.
//
// The target links the tests' heap recorder and write counter, with
// -Wl,--wrap=malloc,--wrap=free,--wrap=write: the library's heap calls and writes pass
// through them. The files of one input in 64 are real (memfd_create); the write seam keeps
// the bytes of the others' (sampled_for), and the stages go to every destination for one in 8.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "by_stages.h"
#include "engine_agreement.h"
#include "fuzz_support.h"
#include "heap_recorder.h"
#include "zu_printf.h"

namespace {

using zu_fuzz::require;

constexpr unsigned long kFieldLimit = 1 << 16;
constexpr unsigned long kOutputBudget = 1 << 18;
constexpr size_t kMaxArguments = 4;

// The strings an input picks from, each also behind a filler of each length.
const char *const kBases[] = {
    nullptr, "", "abc", "-12", "+x-y", "0", "\x80\xff",
    "The quick brown fox jumps over the lazy dog, twice: the quick brown fox."};
constexpr size_t kFillers[] = {0, 0, 300, 5000};
constexpr size_t kBaseCount = sizeof kBases / sizeof *kBases;
constexpr size_t kFillerCount = sizeof kFillers / sizeof *kFillers;

// Made once, before any call is recorded: the picks index them.
const std::vector<std::string> &strings() {
  static const std::vector<std::string> made = [] {
    std::vector<std::string> all;
    for (size_t filler : kFillers) {
      for (const char *base : kBases) all.push_back(std::string(filler, '.') + (base == nullptr ? "" : base));
    }
    return all;
  }();
  return made;
}

const char *string_of(uint8_t pick) {
  const size_t base = pick % kBaseCount;
  if (kBases[base] == nullptr) return nullptr;
  return strings()[(pick / kBaseCount) % kFillerCount * kBaseCount + base].c_str();
}

// The value of a '*' that two bytes of the input stand for.
int star_value(int16_t bits) {
  switch (bits) {
    case INT16_MIN: return INT_MIN;
    case INT16_MIN + 1: return INT_MIN + 1;
    case INT16_MAX - 1: return INT_MAX - 1;
    case INT16_MAX: return INT_MAX;
    default: return bits;
  }
}

enum class Kind { kInt, kLong, kUnsigned, kUnsignedLong, kPointer };

struct Argument {
  Kind kind;
  uint64_t bits;
};

// A word and the arguments it consumes, star values first.
struct Word {
  std::string text;
  std::vector<Argument> arguments;
};

using zu_test::Outcome;

class Reader {
 public:
  Reader(const uint8_t *data, size_t size) : at_(data), end_(data + size) {}
  template <typename T>
  T take() {
    T value{};
    const size_t n = sizeof value < static_cast<size_t>(end_ - at_) ? sizeof value : end_ - at_;
    memcpy(&value, at_, n);
    at_ += n;
    return value;
  }

 private:
  const uint8_t *at_;
  const uint8_t *end_;
};

// The value argument a type fetches, tested in the engine's order; false for none.
bool value_kind(const char *type, Kind *kind, bool *is_string) {
  const bool wide = strchr(type, 'l') != nullptr;
  *is_string = false;
  if (strpbrk(type, "dic") != nullptr) {
    *kind = wide ? Kind::kLong : Kind::kInt;
    return true;
  }
  const char *letter = strpbrk(type, "uxXps");
  if (letter != nullptr && (wide || *letter == 'p' || *letter == 's')) {
    *is_string = *letter == 's';
    *kind = *letter == 'p' || *letter == 's' ? Kind::kPointer : Kind::kUnsignedLong;
    return true;
  }
  if (strpbrk(type, "uxX") != nullptr) {
    *kind = Kind::kUnsigned;
    return true;
  }
  return false;
}

// Whether the digit runs of a head (its stars already replaced) stay within the limits;
// adds what they may make to *budget.
bool fields_within_limits(const std::string &head, unsigned long *budget) {
  for (size_t i = 0; i < head.size();) {
    unsigned long value = 0;
    bool beyond_int = false;
    for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; i++) {
      value = value * 10 + static_cast<unsigned long>(head[i] - '0');
      if (value > INT_MAX) {
        beyond_int = true;
        value = INT_MAX;
      }
    }
    if (!beyond_int) {
      if (value > kFieldLimit) return false;
      *budget += value;
    }
    if (i < head.size() && (head[i] < '0' || head[i] > '9')) i++;
  }
  return *budget <= kOutputBudget;
}

// The arguments a word consumes, read from the input; false when the word asks for a
// field beyond the limits, or the input for more than the budget.
bool read_arguments(Word *word, Reader *reader, unsigned long *budget) {
  std::vector<Argument> *arguments = &word->arguments;
  std::string head = word->text;
  char *type = zu::detail::specifier(head.data());
  if (type == nullptr) return true;
  head.resize(strlen(head.c_str()));
  for (size_t star; (star = head.find('*')) != std::string::npos;) {
    const int value = star_value(reader->take<int16_t>());
    arguments->push_back({Kind::kInt, static_cast<uint64_t>(static_cast<int64_t>(value))});
    head.replace(star, 1, std::to_string(value));
  }
  Kind kind;
  bool is_string;
  if (value_kind(type, &kind, &is_string)) {
    uint64_t bits = 0;
    if (is_string) {
      const char *string = string_of(reader->take<uint8_t>());
      if (string != nullptr) *budget += strlen(string);
      bits = reinterpret_cast<uintptr_t>(string);
    } else if (kind == Kind::kInt || kind == Kind::kUnsigned) {
      bits = reader->take<uint32_t>();
    } else {
      bits = reader->take<uint64_t>();
    }
    arguments->push_back({kind, bits});
  }
  free(type);
  return fields_within_limits(head, budget);
}

// The expectation, made from the word's text and arguments without the engine.

// A conversion word taken apart. Its '*' fields are first replaced by the decimal text of
// their values, and the head is then read as text: digits after a '*' join its value
// ('%*5d' with 3 is '%35d', with 0 '%05d'), and a negative width value brings its '-' in
// among the flags.
struct Conversion {
  std::string flags;
  bool has_width, has_precision;
  long width, precision;  // saturated beyond the int range, see beyond_int
  bool beyond_int;
  bool wide;    // an 'l' among the length letters
  char letter;  // '\0' when the word ends before its conversion letter
  uint64_t value;
};

bool has_flag(const Conversion &c, char flag) {
  return c.flags.find(flag) != std::string::npos;
}

// Reads a field at text[*at]: an optional '-', then digits.
long read_field(const std::string &text, size_t *at, bool *beyond_int) {
  const bool negative = *at < text.size() && text[*at] == '-';
  *at += negative;
  long magnitude = 0;
  for (; *at < text.size() && text[*at] >= '0' && text[*at] <= '9'; (*at)++) {
    magnitude = magnitude * 10 + (text[*at] - '0');
    if (magnitude > 2147483648L) magnitude = 2147483648L + 1;
  }
  if (magnitude > (negative ? 2147483648L : INT_MAX)) *beyond_int = true;
  return negative ? -magnitude : magnitude;
}

Conversion take_apart(const Word &word) {
  std::string text;
  const Argument *argument = word.arguments.data();
  for (char byte : word.text) {
    if (byte != '*') {
      text += byte;
      continue;
    }
    text += std::to_string(static_cast<int>(static_cast<uint32_t>(argument++->bits)));
  }
  Conversion c{};
  size_t at = 1;
  for (; at < text.size() && strchr("#0- +'", text[at]) != nullptr; at++) c.flags += text[at];
  c.has_width = at < text.size() && text[at] >= '0' && text[at] <= '9';
  if (c.has_width) c.width = read_field(text, &at, &c.beyond_int);
  c.has_precision = at < text.size() && text[at] == '.';
  if (c.has_precision) {
    at++;
    c.precision = read_field(text, &at, &c.beyond_int);
  }
  for (; at < text.size() && (text[at] == 'h' || text[at] == 'l'); at++) c.wide |= text[at] == 'l';
  c.letter = at < text.size() ? text[at] : '\0';
  if (argument != word.arguments.data() + word.arguments.size()) c.value = argument->bits;
  return c;
}

// text padded to the width: left-justified with spaces, or on the left with zeros (the
// first sign of the text then moved to the front) or spaces.
std::string padded(const std::string &text, long width, bool left, bool zeros) {
  if (width <= static_cast<long>(text.size())) return text;
  const std::string pad(static_cast<size_t>(width) - text.size(), zeros ? '0' : ' ');
  if (left) return text + pad;
  std::string result = pad + text;
  const size_t sign = zeros ? result.find_first_of("+-") : std::string::npos;
  if (sign != std::string::npos) {
    result[0] = result[sign];
    result[sign] = '0';
  }
  return result;
}

template <typename... Args>
std::string c_library(const std::string &format, Args... args) {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-nonliteral"
  const int n = snprintf(nullptr, 0, format.c_str(), args...);
  require(n >= 0, "snprintf failed", {{"format", format}});
  std::string text(static_cast<size_t>(n) + 1, '\0');
  snprintf(text.data(), text.size(), format.c_str(), args...);
#pragma clang diagnostic pop
  text.pop_back();
  return text;
}

// The text of c, s, p and %.
std::string text_of(const Conversion &c) {
  switch (c.letter) {
    case 'c': {
      // Precision 0 takes the digit out of the text "0", and leaves its NUL byte.
      const char byte = static_cast<char>(c.value);
      return std::string(1, byte == '0' && c.has_precision && c.precision == 0 ? '\0' : byte);
    }
    case 's': {
      const char *string = c.value == 0 ? "(null)" : reinterpret_cast<const char *>(c.value);
      std::string text = string;
      if (c.has_precision) {
        text.resize(c.precision < 0 ? 0 : std::min<size_t>(text.size(), c.precision));
      }
      return text;
    }
    case 'p':
      if (c.value == 0 && c.has_precision && c.precision == 0) return "0x";
      return "0x" + c_library("%lx", static_cast<unsigned long>(c.value));
    default:
      return "%";
  }
}

// What snprintf writes for the number c with the given width; flags with no effect here
// are left out, and '#' on the value 0 is built here, the C library writing "0" for it.
std::string number_of(const Conversion &c, long width, bool left) {
  const bool is_signed = c.letter == 'd' || c.letter == 'i';
  const bool hex = c.letter == 'x' || c.letter == 'X';
  const bool zeros = has_flag(c, '0') && !c.has_precision && !left;
  const uint64_t value = c.wide ? c.value : static_cast<uint32_t>(c.value);
  std::string format = "%";
  if (left) format += '-';
  if (zeros) format += '0';
  if (is_signed && has_flag(c, '+')) format += '+';
  if (is_signed && has_flag(c, ' ')) format += ' ';
  const bool prefix_of_zero = hex && has_flag(c, '#') && value == 0;
  if (hex && has_flag(c, '#') && !prefix_of_zero) format += '#';
  if (c.has_precision && c.precision >= 0) format += "." + std::to_string(c.precision);
  if (c.wide) format += 'l';
  format += c.letter;
  if (prefix_of_zero) {
    const std::string digits = c_library(format, 0u);
    const std::string prefix = c.letter == 'x' ? "0x" : "0X";
    if (zeros) return prefix + padded(digits, width - 2, false, true);
    return padded(prefix + digits, width, left, false);
  }
  // The width goes in as '*' after the flags.
  const size_t after_flags = format.find_first_not_of("%-0+ #");
  format.insert(after_flags, "*");
  const int w = static_cast<int>(width);
  if (is_signed && c.wide) return c_library(format, w, static_cast<long>(value));
  if (is_signed) return c_library(format, w, static_cast<int>(value));
  if (c.wide) return c_library(format, w, static_cast<unsigned long>(value));
  return c_library(format, w, static_cast<unsigned>(value));
}

Outcome expected(const Word &word) {
  const std::string &text = word.text;
  if (text[0] != '%' || text == "%") return {text, static_cast<int>(text.size())};
  if (text == "%%") return {"%", 1};
  const Conversion c = take_apart(word);
  if (c.letter == '\0' || strchr("efgn", c.letter) != nullptr || c.beyond_int) return {"", -1};
  const bool left = has_flag(c, '-');
  const long width = c.width;  // 0 without a width field
  std::string bytes;
  if (strchr("csp%", c.letter) != nullptr) {
    bytes = padded(text_of(c), width, left, has_flag(c, '0') && !c.has_precision && !left);
  } else if (c.letter != 'd' && c.letter != 'i' && has_flag(c, ' ')) {
    // The space takes the place of one pad character, or else is put in front.
    bytes = " " + number_of(c, width > 0 ? width - 1 : 0, left);
  } else {
    bytes = number_of(c, width, left);
  }
  return {bytes, static_cast<int>(bytes.size())};
}

// call(arguments...) with the arguments passed one by one, each with the type it is
// fetched as.
template <typename Call, typename... Passed>
int call_with(const Call &call, const Argument *arguments, size_t count, Passed... passed) {
  if constexpr (sizeof...(Passed) < kMaxArguments) {
    if (count > 0) {
      const Argument &a = arguments[0];
      switch (a.kind) {
        case Kind::kInt:
          return call_with(call, arguments + 1, count - 1, passed...,
                           static_cast<int>(static_cast<uint32_t>(a.bits)));
        case Kind::kLong:
          return call_with(call, arguments + 1, count - 1, passed..., static_cast<long>(a.bits));
        case Kind::kUnsigned:
          return call_with(call, arguments + 1, count - 1, passed...,
                           static_cast<unsigned>(a.bits));
        case Kind::kUnsignedLong:
          return call_with(call, arguments + 1, count - 1, passed...,
                           static_cast<unsigned long>(a.bits));
        case Kind::kPointer:
          return call_with(call, arguments + 1, count - 1, passed...,
                           reinterpret_cast<void *>(a.bits));
      }
    }
  }
  return call(passed...);
}

// Where an input's calls go: its files, and the stages' destinations.
struct Sampled {
  zu_test::Files files;
  zu_test::Stages stages;
};

// The format comes from the input: that is the point.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-security"
#pragma clang diagnostic ignored "-Wformat-nonliteral"

// Both engines on every destination: they must agree. What the stages made, and the heap
// calls they made for it.
zu_test::Agreement made_by_both(const std::string &format, const std::vector<Argument> &arguments,
                                const Sampled &sampled) {
  zu_test::Agreement agreement;
  call_with(
      [&](auto... passed) {
        agreement = zu_test::compare_engines_with(sampled.files, sampled.stages, format.c_str(),
                                                  passed...);
        return 0;
      },
      arguments.data(), arguments.size());
  require(agreement.disagreement.empty(), agreement.disagreement.c_str(), {{"format", format}});
  return agreement;
}

// The stages to the caller's function, which has room for n bytes, their fail_at-th
// allocation failed (0 for none).
struct Staged {
  Outcome outcome;
  int allocations;
  bool injected;
};

Staged by_stages(const std::string &format, const std::vector<Argument> &arguments, size_t n,
                 int fail_at) {
  zu_test::agreement::Pieces pieces(n);
  Staged staged{};
  int live = 0;
  {
    zu_test::HeapRecorder heap;
    heap.fail_at(fail_at);
    errno = 0;
    staged.outcome.result = call_with(
        [&](auto... passed) {
          return zu_test::stages_cbprintf(zu_test::agreement::receive, &pieces, format.c_str(),
                                          passed...);
        },
        arguments.data(), arguments.size());
    staged.outcome.error = errno;
    live = heap.live_blocks();
    staged.allocations = heap.allocations();
    staged.injected = heap.failure_injected();
  }
  staged.outcome.bytes = pieces.joined;
  require(live == 0, "the stages left a block live", {{"format", format}});
  require(!pieces.overflowed, "the stages made more than the words alone", {{"format", format}});
  return staged;
}

#pragma clang diagnostic pop

// The word made alone by both engines and checked against its expectation.
zu_test::Agreement made_alone(const Word &word, const Sampled &sampled) {
  zu_test::Agreement agreement = made_by_both(word.text, word.arguments, sampled);
  const Outcome &made = agreement.made;
  const Outcome want = expected(word);
  require(made.result == want.result, "a wrong result", {{"format", word.text}});
  require(made.bytes == want.bytes, "wrong bytes", {{"format", word.text}});
  return agreement;
}

// call(format, arguments, first, count) for the words in groups of at most kMaxArguments
// arguments, in order, while it returns true: the group of the count words from words[first].
template <typename Call>
void in_groups(const std::vector<Word> &words, const Call &call) {
  for (size_t first = 0; first < words.size();) {
    std::string format;
    std::vector<Argument> arguments;
    size_t next = first;
    for (; next < words.size() && arguments.size() + words[next].arguments.size() <= kMaxArguments;
         next++) {
      format += words[next].text;
      arguments.insert(arguments.end(), words[next].arguments.begin(), words[next].arguments.end());
    }
    if (!call(format, arguments, first, next - first)) return;
    first = next;
  }
}

// One input in 64, picked by a hash of its bytes, has its file destinations written to
// files through write(2); the others' writes end in the tests' write seam, which keeps the
// bytes: a byte a system call would make those destinations most of a run's time. Apart
// from that pick, one input in 8 sends the stages to every destination; the others' stages
// go to the caller's function alone, the destinations of the one-pass engine being held to
// what those pieces give (engine_agreement.h's Stages).
Sampled sampled_for(const uint8_t *data, size_t size) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < size; i++) hash = (hash ^ data[i]) * 16777619u;
  return {hash % 64 == 0 ? zu_test::Files::kWritten : zu_test::Files::kKeptBySeam,
          hash / 64 % 8 == 0 ? zu_test::Stages::kEveryDestination
                             : zu_test::Stages::kCallerFunctionOnly};
}

}  // namespace

// AddressSanitizer's defaults for this target, which ASAN_OPTIONS overrides. An input makes
// some hundreds of heap calls, the stages' and the comparison's: each records the stack that
// made it (30 frames by default; 10 name the call and its callers in a report), and each
// freed block waits in a quarantine (256 MiB by default, which kept half a GiB resident),
// where a use of it is caught; the stages free their blocks in the call that made them, so
// such a use comes soon. Measured side by side, about 9 % more inputs a second.
extern "C" const char *__asan_default_options() {
  return "malloc_context_size=10:quarantine_size_mb=64";
}

extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/) {
  const int null_device = open("/dev/null", O_WRONLY);
  dup2(null_device, STDOUT_FILENO);
  close(null_device);
  strings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const auto *end_of_format = static_cast<const uint8_t *>(memchr(data, '\0', size));
  const size_t format_size = end_of_format == nullptr ? size : end_of_format - data;
  const std::string format(reinterpret_cast<const char *>(data), format_size);
  Reader reader(data + format_size + (end_of_format != nullptr),
                size - format_size - (end_of_format != nullptr));

  std::vector<Word> words;
  unsigned long budget = 0;
  const char *cursor = format.c_str();
  while (char *cut = zu::detail::next_word(&cursor)) {
    words.push_back({cut, {}});
    free(cut);
    if (!read_arguments(&words.back(), &reader, &budget)) return -1;
  }
  const int fail_pick = reader.take<uint16_t>();
  const Sampled sampled = sampled_for(data, size);

  // Alone, up to the first word that fails: what each makes, and what the stages allocate
  // for it.
  Outcome alone;
  std::vector<Outcome> made_by_each;
  std::vector<size_t> made_before;  // the bytes made by the words before each word
  std::vector<int> allocations_before;
  int allocations = 0;
  for (const Word &word : words) {
    made_before.push_back(alone.bytes.size());
    allocations_before.push_back(allocations);
    const zu_test::Agreement agreement = made_alone(word, sampled);
    const Outcome &made = agreement.made;
    made_by_each.push_back(made);
    allocations += agreement.stages_allocations;
    alone.bytes += made.bytes;
    if (made.result == -1) {
      alone.result = -1;
      break;
    }
  }
  if (alone.result != -1) alone.result = static_cast<int>(alone.bytes.size());

  // In groups, up to the first that fails. A group of one word is the call made alone.
  Outcome grouped;
  in_groups(words, [&](const std::string &group, const std::vector<Argument> &arguments,
                       size_t first, size_t count) {
    const Outcome made =
        count == 1 ? made_by_each[first] : made_by_both(group, arguments, sampled).made;
    grouped.bytes += made.bytes;
    grouped.result = made.result == -1 ? -1 : grouped.result + made.result;
    return made.result != -1;
  });
  require(grouped.bytes == alone.bytes && grouped.result == alone.result,
          "a word makes something else alone", {{"format", format}});

  const int fail_at = fail_pick % (allocations + 1);
  if (fail_at == 0) return 0;
  // The failing allocation belongs to the last word that had made fewer before it.
  size_t failing = 0;
  while (failing + 1 < allocations_before.size() && allocations_before[failing + 1] < fail_at) {
    failing++;
  }
  Outcome failed;
  int counted = 0;
  in_groups(words, [&](const std::string &group, const std::vector<Argument> &arguments, size_t,
                       size_t) {
    const Staged staged =
        by_stages(group, arguments, alone.bytes.size() + 1, fail_at > counted ? fail_at - counted : 0);
    counted += staged.allocations;
    failed.bytes += staged.outcome.bytes;
    if (staged.injected) {
      failed.result = staged.outcome.result;
      failed.error = staged.outcome.error;
    }
    return staged.outcome.result != -1;
  });
  require(failed.result == -1 && failed.error == ENOMEM,
          "a failed allocation did not fail the call with ENOMEM", {{"format", format}});
  require(failed.bytes == alone.bytes.substr(0, made_before[failing]),
          "a failed call made other than the words before", {{"format", format}});
  return 0;
}
