// SPDX-License-Identifier: MIT
// zu_printf with a format and argument values drawn from the input, output to /dev/null.
//
// Input: the format, a NUL byte, then the bytes the argument values are read from, in
// format order and little-endian: 2 bytes for a '*' value, 4 for an int or unsigned int,
// 8 for a long, an unsigned long or a pointer, and 1 for a string, which picks null or one
// of a fixed set of strings. One more byte picks an allocation to fail (0 for none).
// Missing bytes read as 0.
//
// The format is cut into words as the engine cuts them, so that every argument is passed
// with the very type its conversion fetches. Each word first goes to zu_printf on its own,
// and what it writes is checked against an expectation made without the engine:
// - a number (d, i, u, x, X): snprintf of the same conversion, with what has no effect
//   here taken out of it (h, the apostrophe, '0' beside a precision, '#' on other than x
//   and X, '+' and ' ' on other than d and i). Two documented differences are added
//   to snprintf's text: '#' writes its prefix for the value 0 too, and the space flag on
//   u, x and X takes the place of one pad character, or else goes in front.
// - a text (c, s, p, %): the text itself, cut by a precision for s, padded to the width
//   with spaces, or with zeros and the first sign moved to the front;
// - a literal word is written as it stands ('%%' as "%"); a word without a conversion
//   letter, with e, f, g or n, or with a field beyond an int, fails with -1 and writes
//   nothing.
// Then the words go to zu_printf in groups, each with at most kMaxArguments arguments: the
// words of a format do not depend on what follows them, so the groups must write what the
// words wrote alone. Alone, each word is printed twice: with the call's region, where a
// short word makes no heap call, and with every text on the heap, which must write the
// same; the groups take their texts from the heap alone, so that the allocation the input
// picks can be any the engine makes. When it picks one, it fails in the grouped calls:
// the call that meets it returns -1 having written exactly the words before the failing
// one, and no further call is made. Every call writes one byte per write(2), returns their
// count (or -1), and leaves no block live.
//
// The target is linked with -Wl,--wrap=write and the tests' heap recorder
// (-Wl,--wrap=malloc,--wrap=free): the library's writes and heap calls pass through here.
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "family_agreement.h"
#include "fuzz_support.h"
#include "heap_recorder.h"
#include "zu_printf.h"

namespace {

using zu_fuzz::require;

// Fields wider than this are skipped, and so are inputs whose fields add up to more than
// kOutputBudget: every byte is its own write(2), and a width of 2^31 - 1 would ask for
// 2 GiB. Fields beyond the int range are kept: the engine refuses them before it
// allocates.
constexpr unsigned long kFieldLimit = 4096;
constexpr unsigned long kOutputBudget = 1 << 16;
constexpr size_t kMaxArguments = 4;

char kEmpty[] = "";
char kWord[] = "abc";
char kSigned[] = "-12";
char kPlus[] = "+x-y";
char kZero[] = "0";
char kHigh[] = "\x80\xff";
char kLong[] = "The quick brown fox jumps over the lazy dog, twice: the quick brown fox.";
char *const kStrings[] = {nullptr, kEmpty, kWord, kSigned, kPlus, kZero, kHigh, kLong};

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

// What a word must write: its bytes and result, -1 with nothing written when it fails.
struct Outcome {
  std::string bytes;
  int result;
};

// The writes of one call, kept in a fixed buffer: the heap recorder counts every malloc
// made during the call, and this one must make none.
struct Capture {
  bool on;
  char bytes[1 << 20];
  size_t size;
  size_t multi_byte_writes;
};

Capture capture;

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
// adds what they may write to *budget.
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
// field beyond the limits.
bool read_arguments(Word *word, Reader *reader, unsigned long *budget) {
  std::vector<Argument> *arguments = &word->arguments;
  std::string head = word->text;
  char *type = zu::detail::specifier(head.data());
  if (type == nullptr) return true;
  head.resize(strlen(head.c_str()));
  for (size_t star; (star = head.find('*')) != std::string::npos;) {
    const int value = reader->take<int16_t>();
    arguments->push_back({Kind::kInt, static_cast<uint64_t>(static_cast<int64_t>(value))});
    head.replace(star, 1, std::to_string(value));
  }
  Kind kind;
  bool is_string;
  if (value_kind(type, &kind, &is_string)) {
    uint64_t bits = 0;
    if (is_string) {
      const uint8_t pick = reader->take<uint8_t>();
      bits = reinterpret_cast<uintptr_t>(kStrings[pick % (sizeof kStrings / sizeof *kStrings)]);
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
  char text[kFieldLimit * 2 + 64];
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-nonliteral"
  const int n = snprintf(text, sizeof text, format.c_str(), args...);
#pragma clang diagnostic pop
  require(n >= 0 && static_cast<size_t>(n) < sizeof text, "snprintf failed", {{"format", format}});
  return std::string(text, static_cast<size_t>(n));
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

// The format comes from the input: that is the point.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-security"
#pragma clang diagnostic ignored "-Wformat-nonliteral"
// zu_printf, or with heap_only its driver with every text of every word on the heap.
int print_on(bool heap_only, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  zu::detail::Output to_stdout{.put = zu::detail::put_to_fd, .fd = STDOUT_FILENO};
  const int result = heap_only ? zu::detail::print_by_stages(&to_stdout, format, ap) : zu_vprintf(format, ap);
  va_end(ap);
  return result;
}

int print_with(const char *format, const std::vector<Argument> &arguments, bool heap_only) {
  return call_with([=](auto... passed) { return print_on(heap_only, format, passed...); },
                   arguments.data(), arguments.size());
}
#pragma clang diagnostic pop

// The rest of the family must make of the call what zu_printf made of it.
void require_family_agrees(const char *format, const std::vector<Argument> &arguments,
                           const Outcome &printed) {
  call_with(
      [&](auto... passed) {
        zu_fuzz::require_family_agrees(printed.bytes, printed.result, format, passed...);
        return 0;
      },
      arguments.data(), arguments.size());
}

// One zu_printf call of format with arguments, its nth allocation failed (0 for none), with
// the call's region or with every text on the heap. Its result must count its one-byte
// writes, and it must leave no block live.
struct Call {
  Outcome outcome;
  int allocations;
  bool injected;
};

Call print_captured(const std::string &format, const std::vector<Argument> &arguments,
                    int fail_at, bool heap_only) {
  Call call{};
  capture.on = true;
  capture.size = 0;
  capture.multi_byte_writes = 0;
  int live = 0;
  {
    zu_test::HeapRecorder heap;
    heap.fail_at(fail_at);
    call.outcome.result = print_with(format.c_str(), arguments, heap_only);
    live = heap.live_blocks();
    call.allocations = heap.allocations();
    call.injected = heap.failure_injected();
  }
  capture.on = false;
  call.outcome.bytes.assign(capture.bytes, capture.size);
  require(capture.multi_byte_writes == 0, "a write(2) of more than one byte", {{"format", format}});
  require(live == 0, "a block left live", {{"format", format}});
  require(call.outcome.result == -1 ||
              call.outcome.result == static_cast<int>(call.outcome.bytes.size()),
          "the result is not the number of bytes written", {{"format", format}});
  // The family allocates: only where no allocation was set to fail, and outside the record.
  if (fail_at == 0) require_family_agrees(format.c_str(), arguments, call.outcome);
  return call;
}

// The word printed alone, checked against its expectation, with the region and with the
// heap alone; a short word makes no heap call in the region. Its allocations on the heap.
int print_alone(const Word &word, Outcome *written) {
  const Call call = print_captured(word.text, word.arguments, 0, false);
  const Outcome want = expected(word);
  require(call.outcome.result == want.result, "a wrong result", {{"format", word.text}});
  require(call.outcome.bytes == want.bytes, "wrong bytes", {{"format", word.text}});
  // The strings the input picks are all shorter than a short word's bound.
  const bool short_word = word.text.size() <= 256 && want.bytes.size() <= 256;
  require(!short_word || call.allocations == 0, "a short word made a heap call",
          {{"format", word.text}});
  const Call on_heap = print_captured(word.text, word.arguments, 0, true);
  require(on_heap.outcome.result == call.outcome.result && on_heap.outcome.bytes == call.outcome.bytes,
          "the heap alone writes differently", {{"format", word.text}});
  *written = call.outcome;
  return on_heap.allocations;
}

// The words in groups of at most kMaxArguments arguments, one zu_printf call each with every
// text on the heap, the fail_at-th allocation of them all failed (0 for none). Stops after
// the first call that fails.
Outcome print_in_groups(const std::vector<Word> &words, int fail_at) {
  Outcome printed{"", 0};
  int allocations = 0;
  for (size_t first = 0; first < words.size() && printed.result != -1;) {
    std::string format;
    std::vector<Argument> arguments;
    size_t next = first;
    for (; next < words.size() && arguments.size() + words[next].arguments.size() <= kMaxArguments;
         next++) {
      format += words[next].text;
      arguments.insert(arguments.end(), words[next].arguments.begin(), words[next].arguments.end());
    }
    const int fail_here = fail_at > allocations ? fail_at - allocations : 0;
    const Call call = print_captured(format, arguments, fail_here, true);
    allocations += call.allocations;
    printed.bytes += call.outcome.bytes;
    if (call.outcome.result == -1) printed.result = -1;
    first = next;
  }
  return printed;
}

}  // namespace

extern "C" ssize_t __real_write(int fd, const void *buffer, size_t count);

extern "C" ssize_t __wrap_write(int fd, const void *buffer, size_t count) {
  if (capture.on && fd == STDOUT_FILENO) {
    require(capture.size + count <= sizeof capture.bytes, "more output than the budget", {});
    memcpy(capture.bytes + capture.size, buffer, count);
    capture.size += count;
    if (count != 1) capture.multi_byte_writes++;
  }
  return __real_write(fd, buffer, count);
}

extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/) {
  const int null_device = open("/dev/null", O_WRONLY);
  dup2(null_device, STDOUT_FILENO);
  close(null_device);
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
  const int fail_at = reader.take<uint8_t>();

  // Alone, up to the first word that fails: what each writes and how many blocks it takes.
  Outcome alone{"", 0};
  std::vector<std::string> written_before;  // by the words before each word
  std::vector<int> allocations_before;
  int allocations = 0;
  for (const Word &word : words) {
    written_before.push_back(alone.bytes);
    allocations_before.push_back(allocations);
    Outcome written;
    allocations += print_alone(word, &written);
    alone.bytes += written.bytes;
    if (written.result == -1) {
      alone.result = -1;
      break;
    }
  }
  const Outcome grouped = print_in_groups(words, fail_at);
  if (fail_at == 0 || fail_at > allocations) {
    require(grouped.bytes == alone.bytes && grouped.result == alone.result,
            "a word writes differently alone", {{"format", format}});
    return 0;
  }
  // The failing allocation belongs to the last word that had made fewer before it.
  size_t failing = 0;
  while (failing + 1 < allocations_before.size() && allocations_before[failing + 1] < fail_at) {
    failing++;
  }
  require(grouped.result == -1, "a failed allocation did not fail the call", {{"format", format}});
  require(grouped.bytes == written_before[failing],
          "a failed call wrote other than the words before", {{"format", format}});
  return 0;
}
