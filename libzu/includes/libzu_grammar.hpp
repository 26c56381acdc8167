// SPDX-License-Identifier: MIT
// The word grammar of the zu_printf format language, in one constexpr form: the engine
// cuts its words with it at run time, and libzu.hpp's check reads a format with it at
// compile time, so the two cannot disagree on where a word ends or what it holds.
//
// A word is a run of text up to the next '%', or a '%' word: the '%', any run of flag
// characters, a width field, optionally a '.' and a precision field, any run of length
// letters, and optionally a conversion letter, each part taken greedily and only in this
// order. A field is an optional '*' and then digits.
#ifndef LIBZU_GRAMMAR_HPP
#define LIBZU_GRAMMAR_HPP

#include <climits>
#include <cstring>

namespace zu::detail {

// The flag characters that have an effect, one bit each; the apostrophe has none.
enum : unsigned char {
  kSharpFlag = 1,
  kZeroFlag = 2,
  kMinusFlag = 4,
  kSpaceFlag = 8,
  kPlusFlag = 16,
};

// What a conversion letter fetches from the argument list. With an 'l' among the length
// letters, an int is fetched as a long and an unsigned int as an unsigned long.
enum class Fetches : unsigned char { nothing, int_value, unsigned_value, pointer, string };

// What a conversion makes of what it fetched: a refused letter makes the call fail.
enum class Makes : unsigned char {
  refused,
  decimal,
  lower_hex,
  upper_hex,
  pointer,  // 0x and lower-case hexadecimal digits
  character,
  string_bytes,
  percent,
};

// One conversion letter: every fact of it that the engine and the check read.
struct Conversion {
  char letter;
  Fetches fetches;
  Makes makes;
  unsigned char flags;  // the flag bits that act on it; the others have no effect
  bool plain;           // '%', an optional 'l' and the letter alone make its text at once
};

inline constexpr unsigned char kPaddingFlags = kZeroFlag | kMinusFlag;
inline constexpr unsigned char kNumberFlags = kPaddingFlags | kSpaceFlag;

// The conversion letters of the language, one row each.
inline constexpr Conversion kConversions[] = {
    {'d', Fetches::int_value, Makes::decimal, kNumberFlags | kPlusFlag, true},
    {'i', Fetches::int_value, Makes::decimal, kNumberFlags | kPlusFlag, true},
    {'u', Fetches::unsigned_value, Makes::decimal, kNumberFlags, true},
    {'x', Fetches::unsigned_value, Makes::lower_hex, kNumberFlags | kSharpFlag, true},
    {'X', Fetches::unsigned_value, Makes::upper_hex, kNumberFlags | kSharpFlag, true},
    {'p', Fetches::pointer, Makes::pointer, kPaddingFlags, true},
    {'c', Fetches::int_value, Makes::character, kPaddingFlags, true},
    {'s', Fetches::string, Makes::string_bytes, kPaddingFlags, true},
    {'%', Fetches::nothing, Makes::percent, kPaddingFlags, false},
    {'e', Fetches::nothing, Makes::refused, 0, false},
    {'f', Fetches::nothing, Makes::refused, 0, false},
    {'g', Fetches::nothing, Makes::refused, 0, false},
    {'n', Fetches::nothing, Makes::refused, 0, false},
};

// The classes of the language's bytes, one bit each. NUL belongs to no class.
struct ByteClass {
  unsigned char bit;
};

inline constexpr ByteClass kFlagChars{1};          // # 0 - space + '
inline constexpr ByteClass kDigitChars{2};         // 0 to 9
inline constexpr ByteClass kLengthLetters{4};      // h l
inline constexpr ByteClass kConversionLetters{8};  // the letters of kConversions
inline constexpr ByteClass kPlainLetters{16};      // those whose plain word is made at once
inline constexpr ByteClass kTextChars{32};         // every byte but NUL and '%'
inline constexpr ByteClass kHeadChars{64};         // flags, digits, '.' and '*'
inline constexpr ByteClass kPlainIntLetters{128};  // plain letters of an int's decimal digits

// What one byte is in the format language: its classes, and for a flag character the bit
// of its flag (0 for the apostrophe), for a conversion letter 1 + the index of its row in
// kConversions. One table, a byte an entry so that each test is one load. No byte is both
// a flag character and a conversion letter, and all of them are ASCII: their one byte of
// detail is given for the first 128 bytes only.
struct ByteMeanings {
  unsigned char classes[256];
  unsigned char detail[128];

  constexpr void add(const char *chars, ByteClass to) noexcept {
    for (; *chars != '\0'; chars++) classes[static_cast<unsigned char>(*chars)] |= to.bit;
  }
};

inline constexpr ByteMeanings kByteMeanings = [] {
  ByteMeanings table{};
  table.add("#0- +'", kFlagChars);
  table.add("0123456789", kDigitChars);
  table.add("hl", kLengthLetters);
  table.add("#0- +'0123456789.*", kHeadChars);
  for (int b = 1; b < 256; b++) {
    if (b != '%') table.classes[b] |= kTextChars.bit;
  }
  unsigned char row = 0;
  for (const Conversion &conversion : kConversions) {
    const auto letter = static_cast<unsigned char>(conversion.letter);
    table.detail[letter] = ++row;
    table.classes[letter] |= kConversionLetters.bit;
    if (conversion.plain) table.classes[letter] |= kPlainLetters.bit;
    if (conversion.plain && conversion.fetches == Fetches::int_value &&
        conversion.makes == Makes::decimal) {
      table.classes[letter] |= kPlainIntLetters.bit;
    }
  }
  const struct {
    char c;
    unsigned char bit;
  } flags[] = {{'#', kSharpFlag}, {'0', kZeroFlag}, {'-', kMinusFlag}, {' ', kSpaceFlag},
               {'+', kPlusFlag}};
  for (const auto &flag : flags) table.detail[static_cast<unsigned char>(flag.c)] = flag.bit;
  return table;
}();

constexpr bool in_class(char c, ByteClass chars) noexcept {
  return (kByteMeanings.classes[static_cast<unsigned char>(c)] & chars.bit) != 0;
}

// The byte of detail is one or the other, never both.
static_assert([] {
  for (int b = 0; b < 256; b++) {
    const unsigned char classes = kByteMeanings.classes[b];
    if ((classes & kFlagChars.bit) != 0 && (classes & kConversionLetters.bit) != 0) return false;
    if ((classes & (kFlagChars.bit | kConversionLetters.bit)) != 0 && b >= 128) return false;
  }
  return true;
}());

// The bit of flag character c.
constexpr unsigned flag_of(char c) noexcept {
  return kByteMeanings.detail[static_cast<unsigned char>(c) & 127];
}

// The row of letter c, or null when c is no conversion letter.
constexpr const Conversion *conversion_of(char c) noexcept {
  if (!in_class(c, kConversionLetters)) return nullptr;
  return &kConversions[kByteMeanings.detail[static_cast<unsigned char>(c) & 127] - 1];
}

// The largest value of a field: a width or a precision is an int.
inline constexpr unsigned long kFieldLimit = INT_MAX;

// A width or precision field: an optional '*', then digits, whose value is read here once.
struct Field {
  unsigned long digits_value;  // the value of the digits alone; 0 without digits
  int digit_count;             // how many digits there are (saturates at INT_MAX)
  bool star;                   // the field begins with '*'
  bool fits;                   // the digits' value is at most kFieldLimit
};

// Reads the field at s into field: its length.
constexpr int read_field(const char *s, Field &field) noexcept {
  field.star = s[0] == '*';
  int j = field.star ? 1 : 0;
  const int first = j;
  // Taken digit by digit up to the first value beyond the limit, which is the last that
  // can be: ten times the limit and a digit fit 64 bits.
  unsigned long long value = 0;
  // Saturates: a word with such a field is longer than an int, and length_of_word says so.
  for (; j < INT_MAX && in_class(s[j], kDigitChars); j++) {
    if (value <= kFieldLimit) value = value * 10 + static_cast<unsigned>(s[j] - '0');
  }
  field.digits_value = static_cast<unsigned long>(value);
  field.digit_count = j - first;
  field.fits = value <= kFieldLimit;
  return j;
}

// The length of a width or precision field at s.
constexpr int field_length(const char *s) noexcept {
  Field field{};
  return read_field(s, field);
}

// The bytes of a run of text that length_of_run tests itself at run time: most runs
// between two conversions are a space or a few bytes.
inline constexpr long kRunBytesTestedInline = 8;

// The length of the run of text at s, whose first byte is neither NUL nor '%': up to the
// next '%' or the end of the format. Its first bytes are tested here, one by one. The rest
// of a longer run is left at run time to the C library's strchrnul, a vector at a time,
// which finds the '%' or the terminator in one scan: it reads nothing past the terminator
// that its contract does not allow (AddressSanitizer and valgrind check it by that
// contract), and, a pure function of memory like strchr, it is async-signal-safe, as the
// engine must be. (The builtin, not std::is_constant_evaluated, which an unoptimised build
// emits as a function of the library's own.)
constexpr long length_of_run(const char *s) noexcept {
  // A loop, not seven tests in a row, which -O3 would make of it at every caller.
#pragma GCC unroll 1
  for (long i = 1; i < kRunBytesTestedInline; i++) {
    if (!in_class(s[i], kTextChars)) return i;
  }
  long i = kRunBytesTestedInline;
  if (__builtin_is_constant_evaluated()) {
    while (in_class(s[i], kTextChars)) i++;
    return i;
  }
  return strchrnul(s + i, '%') - s;
}

// A '%' word as the grammar reads it, each part once. Both the check of libzu.hpp and the
// engine read a word through this one reading.
struct PercentWord {
  Field width;
  Field precision;        // read only when has_precision
  unsigned flags;         // the flag bits of the flag characters
  bool has_precision;     // the word has a precision field, '.' and all
  bool wide;              // an 'l' among the length letters
  char letter;            // the conversion letter; '\0' when there is none
  int length;             // the bytes of the word
};

// The length of the word at s: 0 at the end of the format, -1 when it exceeds an int; for a
// '%' word, its reading in parts. A word beyond INT_MAX bytes is refused for its length
// alone; the count, a long, cannot overflow before it.
[[gnu::always_inline]] constexpr int length_of_word(const char *s, PercentWord &parts) noexcept {
  if (s[0] == '\0') return 0;
  long i = 1;
  if (s[0] != '%') {
    i = length_of_run(s);
  } else {
    unsigned flags = 0;
    for (; in_class(s[i], kFlagChars); i++) {
      flags |= flag_of(s[i]);
    }
    parts.flags = flags;
    i += read_field(s + i, parts.width);
    parts.has_precision = s[i] == '.';
    if (parts.has_precision) i += 1 + read_field(s + i + 1, parts.precision);
    bool wide = false;
    for (; in_class(s[i], kLengthLetters); i++) wide = wide || s[i] == 'l';
    parts.wide = wide;
    parts.letter = '\0';
    if (in_class(s[i], kConversionLetters)) parts.letter = s[i++];
  }
  const int length = i > INT_MAX ? -1 : static_cast<int>(i);
  parts.length = length;
  return length;
}

// The length alone, as the engine cuts its words: the parts' stores come to nothing.
constexpr int length_of_word(const char *s) noexcept {
  PercentWord parts{};
  return length_of_word(s, parts);
}

// Whether a '%' word is a plain one: '%', at most one 'l', and a letter of the short path.
// Its length, 2 or 3; 0 for any other word.
constexpr int plain_length(const char *s) noexcept {
  if (in_class(s[1], kPlainLetters)) return 2;
  if (s[1] == 'l' && in_class(s[2], kPlainLetters)) return 3;
  return 0;
}

// Walks the words of format, each read once and handed to handler as it comes:
//   handler.text(bytes, n)        a run of text, or a '%' of text: the '%' alone, and "%%"
//   handler.plain(word, n)        a plain word of n bytes (see plain_length)
//   handler.conversion(word)      every other '%' word, read into a PercentWord
//   handler.too_long(at)          a word beyond INT_MAX bytes, which ends the walk
// Each returns false to end the walk. The offset where the walk ended: at the format's
// terminator when every word was taken.
template <class Handler>
constexpr long walk_words(const char *format, Handler &handler) noexcept {
  const char *at = format;
  while (at[0] != '\0') {
    if (at[0] != '%') {
      const long n = length_of_run(at);
      if (!handler.text(at, n)) break;
      at += n;
      continue;
    }
    if (const int n = plain_length(at); n != 0) {
      if (!handler.plain(at, n)) break;
      at += n;
      continue;
    }
    PercentWord word{};
    const int n = length_of_word(at, word);
    if (n < 0) {
      handler.too_long(at);
      break;
    }
    // The '%' alone, and "%%", are a '%' of text.
    const bool text = n == 1 || at[1] == '%';
    if (!(text ? handler.text(at, 1) : handler.conversion(at, word))) break;
    at += n;
  }
  return at - format;
}

}  // namespace zu::detail

#endif
