// SPDX-License-Identifier: MIT
// zu_printf with a format and argument values drawn from the input, output to /dev/null.
//
// Input: the format, a NUL byte, then the bytes the argument values are read from, in
// format order and little-endian: 2 bytes for a '*' value, 4 for an int or unsigned int,
// 8 for a long, an unsigned long or a pointer, and 1 for a string, which picks null or one
// of a fixed set of strings. Missing bytes read as 0.
//
// The format is cut into words as the engine cuts them, so that every argument is passed
// with the very type its conversion fetches. The words go to zu_printf in groups, each
// with at most kMaxArguments arguments: the words of a format do not depend on what
// follows them, so the groups write what the whole format would. Then each word goes to
// zu_printf on its own, and both ways must write the same bytes, one write(2) each, and
// return their count; a word with a width writes at least that many bytes.
//
// The target is linked with -Wl,--wrap=write: the library's writes pass through here.
#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "family_agreement.h"
#include "zu_printf.h"

namespace {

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

// A word, the arguments it consumes and the width it is padded to (0 for none).
struct Word {
  std::string text;
  std::vector<Argument> arguments;
  unsigned long width;
};

struct Capture {
  bool on;
  std::string bytes;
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

// The width the width stage reads: the digits after the '%' and the flag characters.
unsigned long width_of(const std::string &head) {
  const size_t at = head.find_first_not_of("%#- +'0");
  if (at == std::string::npos) return 0;
  unsigned long width = 0;
  for (size_t i = at; i < head.size() && head[i] >= '0' && head[i] <= '9' && width <= kFieldLimit;
       i++) {
    width = width * 10 + static_cast<unsigned long>(head[i] - '0');
  }
  return width;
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

// The arguments a word consumes, read from the input, and its width; false when the word
// asks for a field beyond the limits.
bool read_arguments(Word *word, Reader *reader, unsigned long *budget) {
  std::vector<Argument> *arguments = &word->arguments;
  word->width = 0;
  std::string head = word->text;
  char *type = zu::specifier(head.data());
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
  word->width = width_of(head);
  return fields_within_limits(head, budget);
}

// zu_printf with the arguments passed one by one, each with the type it is fetched as.
template <typename... Passed>
int print_with(const char *format, const Argument *arguments, size_t count, Passed... passed) {
  if constexpr (sizeof...(Passed) < kMaxArguments) {
    if (count > 0) {
      const Argument &a = arguments[0];
      switch (a.kind) {
        case Kind::kInt:
          return print_with(format, arguments + 1, count - 1, passed...,
                            static_cast<int>(static_cast<uint32_t>(a.bits)));
        case Kind::kLong:
          return print_with(format, arguments + 1, count - 1, passed..., static_cast<long>(a.bits));
        case Kind::kUnsigned:
          return print_with(format, arguments + 1, count - 1, passed...,
                            static_cast<unsigned>(a.bits));
        case Kind::kUnsignedLong:
          return print_with(format, arguments + 1, count - 1, passed...,
                            static_cast<unsigned long>(a.bits));
        case Kind::kPointer:
          return print_with(format, arguments + 1, count - 1, passed...,
                            reinterpret_cast<void *>(a.bits));
      }
    }
  }
  // The format comes from the input: that is the point.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-security"
#pragma clang diagnostic ignored "-Wformat-nonliteral"
  const int result = zu_printf(format, passed...);
  zu_fuzz::require_family_agrees(capture.bytes, result, format, passed...);
  return result;
#pragma clang diagnostic pop
}

// What printing the words from first to last writes; stops after the first that fails.
struct Printed {
  std::string bytes;
  bool failed;
};

void require(bool holds, const char *what, const std::string &format) {
  if (holds) return;
  fprintf(stderr, "%s: format '%s'\n", what, format.c_str());
  abort();
}

// One zu_printf call of format with arguments; its result must count its one-byte writes.
int print_captured(const std::string &format, const std::vector<Argument> &arguments,
                   std::string *bytes) {
  capture = {true, "", 0};
  const int result = print_with(format.c_str(), arguments.data(), arguments.size());
  capture.on = false;
  require(capture.multi_byte_writes == 0, "a write(2) of more than one byte", format);
  require(result == -1 || result == static_cast<int>(capture.bytes.size()),
          "the result is not the number of bytes written", format);
  *bytes += capture.bytes;
  return result;
}

// The words in groups of at most kMaxArguments arguments, one zu_printf call each.
Printed print_in_groups(const std::vector<Word> &words) {
  Printed printed{"", false};
  for (size_t first = 0; first < words.size() && !printed.failed;) {
    std::string format;
    std::vector<Argument> arguments;
    size_t next = first;
    for (; next < words.size() && arguments.size() + words[next].arguments.size() <= kMaxArguments;
         next++) {
      format += words[next].text;
      arguments.insert(arguments.end(), words[next].arguments.begin(), words[next].arguments.end());
    }
    printed.failed = print_captured(format, arguments, &printed.bytes) == -1;
    first = next;
  }
  return printed;
}

// Each word in a zu_printf call of its own.
Printed print_one_by_one(const std::vector<Word> &words) {
  Printed printed{"", false};
  for (const Word &word : words) {
    const int result = print_captured(word.text, word.arguments, &printed.bytes);
    require(result == -1 || static_cast<unsigned long>(result) >= word.width,
            "narrower than its width", word.text);
    if ((printed.failed = result == -1)) break;
  }
  return printed;
}

}  // namespace

extern "C" ssize_t __real_write(int fd, const void *buffer, size_t count);

extern "C" ssize_t __wrap_write(int fd, const void *buffer, size_t count) {
  if (capture.on && fd == STDOUT_FILENO) {
    capture.bytes.append(static_cast<const char *>(buffer), count);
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
  while (char *cut = zu::next_word(&cursor)) {
    words.push_back({cut, {}, 0});
    free(cut);
    if (!read_arguments(&words.back(), &reader, &budget)) return -1;
  }
  const Printed grouped = print_in_groups(words);
  const Printed alone = print_one_by_one(words);
  require(grouped.bytes == alone.bytes && grouped.failed == alone.failed,
          "a word writes differently alone", format);
  return 0;
}
