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

// The bytes of a class string as a table of 256 answers, made at compile time, so that a
// class test costs one load; NUL belongs to no class.
struct CharClass {
  bool member[256];
};

consteval CharClass char_class(const char *chars) {
  CharClass table{};
  for (; *chars != '\0'; chars++) table.member[static_cast<unsigned char>(*chars)] = true;
  return table;
}

constexpr bool in_class(char c, const CharClass &chars) noexcept {
  return chars.member[static_cast<unsigned char>(c)];
}

// The classes of the format language.
inline constexpr CharClass kFlagChars = char_class("#0- +'");
inline constexpr CharClass kDigitChars = char_class("0123456789");
inline constexpr CharClass kLengthLetters = char_class("hl");
inline constexpr CharClass kConversionLetters = char_class("diuxXcspefgn%");
// What a run of text is made of: every byte but NUL and '%'.
inline constexpr CharClass kTextChars = [] {
  CharClass table{};
  for (int b = 1; b < 256; b++) table.member[b] = b != '%';
  return table;
}();
// What the head of a conversion word is made of: flags, digits, '.' and '*'.
inline constexpr CharClass kHeadChars = char_class("#0- +'0123456789.*");

// The length of a width or precision field at s.
constexpr int field_length(const char *s) noexcept {
  int j = s[0] == '*' ? 1 : 0;
  // Saturates: a word with such a field is longer than an int, and length_of_word says so.
  while (j < INT_MAX && in_class(s[j], kDigitChars)) j++;
  return j;
}

// The bytes of a run of text that length_of_run tests itself at run time: most runs
// between two conversions are a space or a few bytes.
inline constexpr long kRunBytesTestedInline = 8;

// The length of the run of text at s, whose first byte is neither NUL nor '%': up to the
// next '%' or the end of the format. Its first bytes are tested here, one by one. The rest
// of a longer run is left at run time to the C library's strchr, a vector at a time, and
// where the run is the format's last, to its strlen: both read nothing past the
// terminator that their contracts do not allow (AddressSanitizer and valgrind check them
// by those contracts), and both are async-signal-safe (POSIX.1-2008, Technical
// Corrigendum 2), as the engine must be. (The builtin, not std::is_constant_evaluated,
// which an unoptimised build emits as a function of the library's own.)
constexpr long length_of_run(const char *s) noexcept {
  for (long i = 1; i < kRunBytesTestedInline; i++) {
    if (!in_class(s[i], kTextChars)) return i;
  }
  long i = kRunBytesTestedInline;
  if (__builtin_is_constant_evaluated()) {
    while (in_class(s[i], kTextChars)) i++;
    return i;
  }
  const char *rest = s + i;
  const char *percent = std::strchr(rest, '%');
  return i + (percent != nullptr ? percent - rest : static_cast<long>(std::strlen(rest)));
}

// The flag characters that have an effect, one bit each; the apostrophe has none.
enum : unsigned char {
  kSharpFlag = 1,
  kZeroFlag = 2,
  kMinusFlag = 4,
  kSpaceFlag = 8,
  kPlusFlag = 16,
};

// For each byte, the bit of the flag it is; 0 for the apostrophe and every other byte.
struct FlagBits {
  unsigned char bit[256];
};

inline constexpr FlagBits kFlagBitOf = [] {
  FlagBits table{};
  table.bit[static_cast<unsigned char>('#')] = kSharpFlag;
  table.bit[static_cast<unsigned char>('0')] = kZeroFlag;
  table.bit[static_cast<unsigned char>('-')] = kMinusFlag;
  table.bit[static_cast<unsigned char>(' ')] = kSpaceFlag;
  table.bit[static_cast<unsigned char>('+')] = kPlusFlag;
  return table;
}();

// A '%' word as the grammar reads it: the ends of its parts, as offsets from its '%' (a
// part that is absent ends where it would begin), and what they hold. Both the check of
// libzu.hpp and the engine read a word through this one reading.
struct PercentWord {
  long flags_end;      // where the width field begins
  long width_end;      // where the '.' of a precision field would stand
  long precision_end;  // where the length letters begin; width_end without a '.'
  long lengths_end;    // where the conversion letter would stand
  unsigned flags;      // the flag bits of the flag characters
  bool width_star;     // the width field begins with '*'
  bool precision;      // the word has a precision field, '.' and all
  bool precision_star; // the precision field begins with '*'
  bool wide;           // an 'l' among the length letters
  char letter;         // the conversion letter; '\0' when there is none
};

// The length of the word at s: 0 at the end of the format, -1 when it exceeds an int; for a
// '%' word, its reading in parts. A word beyond INT_MAX bytes is refused for its length
// alone; the count, a long, cannot overflow before it.
constexpr int length_of_word(const char *s, PercentWord &parts) noexcept {
  if (s[0] == '\0') return 0;
  long i = 1;
  if (s[0] != '%') {
    i = length_of_run(s);
  } else {
    unsigned flags = 0;
    for (; in_class(s[i], kFlagChars); i++) {
      flags |= kFlagBitOf.bit[static_cast<unsigned char>(s[i])];
    }
    parts.flags = flags;
    parts.flags_end = i;
    parts.width_star = s[i] == '*';
    i += field_length(s + i);
    parts.width_end = i;
    parts.precision = s[i] == '.';
    parts.precision_star = parts.precision && s[i + 1] == '*';
    if (parts.precision) i += 1 + field_length(s + i + 1);
    parts.precision_end = i;
    bool wide = false;
    for (; in_class(s[i], kLengthLetters); i++) wide = wide || s[i] == 'l';
    parts.wide = wide;
    parts.lengths_end = i;
    parts.letter = '\0';
    if (in_class(s[i], kConversionLetters)) parts.letter = s[i++];
  }
  return i > INT_MAX ? -1 : static_cast<int>(i);
}

// The length alone, as the engine cuts its words: the parts' stores come to nothing.
constexpr int length_of_word(const char *s) noexcept {
  PercentWord parts{};
  return length_of_word(s, parts);
}

}  // namespace zu::detail

#endif
