// SPDX-License-Identifier: MIT
#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <string.h>

#include "libzu_grammar.hpp"
#include "zu_decimal.h"
#include "zu_length.h"
#include "zu_move.h"
#include "zu_sink.h"

namespace zu::detail {

namespace {

constexpr char kNullString[] = "(null)";
// The lower-case hexadecimal digits, then the upper-case ones.
constexpr char kHexDigits[] = "0123456789abcdef0123456789ABCDEF";

// Room for the longest text that a number makes of its digits: 20 decimal digits, or a
// pointer's 0x and 16 hexadecimal ones.
using Digits = char[24];

int overflow() noexcept {
  errno = EOVERFLOW;
  return -1;
}

// A one-byte text, the commonest between two conversions, is stored at once.
[[gnu::always_inline]] inline void copy_bytes(char *to, const char *from, size_t n) noexcept {
  if (n == 1) {
    to[0] = from[0];
  } else {
    store_text(to, from, n);
  }
}

// Most words pad on one side or not at all: an empty run costs a test, not a call.
[[gnu::always_inline]] inline void fill_bytes(char *to, char c, size_t n) noexcept {
  if (n != 0) store_run(to, c, n);
}

bool put_piece(Sink *sink, const char *text, char c, size_t n) noexcept;

// The sink's window, held in the word loop's own registers: nothing takes its address, so
// the bytes stored through it cannot alias the pointers, which go back to the sink only
// around a call that takes the sink.
class Window {
 public:
  explicit Window(Sink *sink) noexcept
      : sink_(sink), at_(sink->at), end_(sink->end) {}
  Window(const Window &) = delete;
  Window &operator=(const Window &) = delete;
  ~Window() {
    sink_->at = at_;
  }

  [[nodiscard]] size_t room() const noexcept {
    return static_cast<size_t>(end_ - at_);
  }
  // The next n bytes of the window, which has room for them.
  char *take(size_t n) noexcept {
    char *taken = at_;
    at_ += n;
    return taken;
  }
  bool make_room(size_t wanted) noexcept {
    sink_->at = at_;
    const bool made = sink_->make_room(sink_, wanted);
    reload();
    return made;
  }
  bool end_word() noexcept {
    return !sink_->piece_per_word || make_room(0);
  }
  // A word's bytes as far as the window has room and then through make_room: for a word
  // that is longer than the window or than the room left in it.
  bool bytes(const char *text, size_t n) noexcept {
    sink_->at = at_;
    const bool stored = put_piece(sink_, text, '\0', n);
    reload();
    return stored;
  }
  [[nodiscard]] Sink *sink() noexcept {
    sink_->at = at_;
    return sink_;
  }
  void reload() noexcept {
    at_ = sink_->at;
    end_ = sink_->end;
  }

 private:
  Sink *sink_;
  char *at_;
  char *end_;
};

// The pieces are the rare path, out of line, each over a window of its own: the word loop
// stays small, and so does the piece, whose bytes go to the C library's memset and memcpy
// (async-signal-safe, POSIX.1-2008, Technical Corrigendum 2) rather than copies inline.
// n bytes of text, or where text is null n bytes of c.
[[gnu::noinline]] bool put_piece(Sink *sink, const char *text, char c, size_t n) noexcept {
  Window window(sink);
  for (;;) {
    const size_t k = n < window.room() ? n : window.room();
    char *to = window.take(k);
    if (k != 0 && text == nullptr) {
      memset(to, c, k);
    } else if (k != 0) {
      memcpy(to, text, k);
      text += k;
    }
    n -= k;
    if (n == 0) return true;
    if (!window.make_room(n)) return false;
  }
}

static_assert(ByteSink<Window>);

// One conversion word laid out in the order of its pieces: spaces, the lead (the space
// flag's space, a sign or a 0x prefix), zeros, the body (digits, or the argument's own
// bytes, of which the one at zero_at is written as '0' when a sign moved out of it), and
// spaces.
struct Layout {
  size_t left_spaces = 0;
  char lead[3] = {};
  size_t lead_size = 0;
  size_t zeros = 0;
  const char *body = nullptr;
  size_t body_size = 0;
  size_t zero_at = SIZE_MAX;
  size_t right_spaces = 0;

  [[nodiscard]] size_t size() const noexcept {
    return left_spaces + lead_size + zeros + body_size + right_spaces;
  }
};

// The word stored whole at to, which has room for it.
void store_word(char *to, const Layout &word) noexcept {
  fill_bytes(to, ' ', word.left_spaces);
  to += word.left_spaces;
  // At most three bytes: a loop, which -O3 would otherwise unroll into three tests.
#pragma GCC unroll 1
  for (size_t i = 0; i < word.lead_size; i++) *to++ = word.lead[i];
  fill_bytes(to, '0', word.zeros);
  to += word.zeros;
  copy_bytes(to, word.body, word.body_size);
  if (word.zero_at < word.body_size) to[word.zero_at] = '0';
  fill_bytes(to + word.body_size, ' ', word.right_spaces);
}

// The fields of a conversion word as its head reads once its stars are in place.
struct Fields {
  unsigned flags;  // a negative width star adds '-', a width star of 0 adds '0'
  size_t width;    // 0 when there is none
  bool precision;  // the word has a precision field
  long precision_value;
  bool minus_in_head;  // a '-' anywhere in the head, a negative precision's included
};

// Powers of ten up to the largest below kFieldLimit: the digits behind a star join its value
// by them, and a plain %d counts its digits against them.
constexpr uint32_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};

// The value of a field whose star fetched star_magnitude (0 without a star): a star's value
// joins the digits behind it, '%*5d' with 3 a width of 35. False when it passes limit.
[[gnu::always_inline]] inline bool field_value(const Field &field, unsigned long star_magnitude,
                                               unsigned long limit, unsigned long *value) noexcept {
  if (star_magnitude == 0) {
    *value = field.digits_value;
    return field.fits && field.digits_value <= limit;
  }
  if (field.digit_count >= static_cast<int>(sizeof(kPowersOfTen) / sizeof(kPowersOfTen[0]))) {
    return false;
  }
  const unsigned long joined = star_magnitude * kPowersOfTen[field.digit_count] + field.digits_value;
  *value = joined;
  return joined <= limit;
}

// A star's int, out of line: stars are rare, and each fetch is a dozen instructions of
// code.
[[gnu::noinline]] int star_value(va_list *ap) noexcept {
  return va_arg(*ap, int);
}

// Fetches the word's stars and reads its fields, the flags that have no effect on its
// conversion dropped: false, with EOVERFLOW, for a field beyond an int. A star of 0 is the
// '0' flag, and the digits behind it the width.
[[gnu::always_inline]] inline bool read_fields(const PercentWord &word, unsigned acting_flags,
                                               va_list *ap, Fields *fields) noexcept {
  fields->flags = word.flags & acting_flags;
  unsigned long start = 0;
  if (word.width.star) {
    const int star = star_value(ap);
    if (star < 0) fields->flags |= kMinusFlag;
    if (star == 0) fields->flags |= kZeroFlag;
    start = magnitude_of(star);
  }
  unsigned long width = 0;
  if (!field_value(word.width, start, kFieldLimit, &width)) {
    errno = EOVERFLOW;
    return false;
  }
  fields->width = width;
  fields->minus_in_head = (fields->flags & kMinusFlag) != 0;
  fields->precision = word.has_precision;
  fields->precision_value = 0;
  if (!word.has_precision) return true;
  // Any precision field switches zero padding off.
  fields->flags &= ~static_cast<unsigned>(kZeroFlag);
  bool negative = false;
  start = 0;
  if (word.precision.star) {
    const int star = star_value(ap);
    negative = star < 0;
    start = magnitude_of(star);
  }
  unsigned long magnitude = 0;
  if (!field_value(word.precision, start, negative ? kFieldLimit + 1 : kFieldLimit, &magnitude)) {
    errno = EOVERFLOW;
    return false;
  }
  fields->precision_value = negative ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
  fields->minus_in_head = fields->minus_in_head || negative;
  return true;
}

// The hexadecimal digits of value, written backwards so that the last stands just before
// offset end of digits: the offset of the first.
size_t hex_digits_before(char *digits, size_t end, unsigned long value, bool upper) noexcept {
  const char *hex = upper ? kHexDigits + 16 : kHexDigits;
  // The shift's own zero test ends the loop: no copy of the value is kept to compare.
  do {
    digits[--end] = hex[value & 15];
    value >>= 4;
  } while (value != 0);
  return end;
}

// The first '+' or '-' of the n bytes at text; n when there is none.
size_t first_sign(const char *text, size_t n) noexcept {
  for (size_t i = 0; i < n; i++) {
    if (text[i] == '+' || text[i] == '-') return i;
  }
  return n;
}

// A text (the bytes of s, c and %) of n bytes, padded to the width: with zeros, the first
// sign in the text is moved in front of them and a '0' left where it stood.
[[gnu::always_inline]] inline void lay_out_text(const char *text, size_t n, const Fields &fields,
                                                Layout *word) noexcept {
  word->body = text;
  word->body_size = n;
  if (fields.width <= n) return;
  const size_t pad = fields.width - n;
  if ((fields.flags & kMinusFlag) != 0) {
    word->right_spaces = pad;
  } else if ((fields.flags & kZeroFlag) != 0) {
    const size_t sign = first_sign(text, n);
    word->zeros = pad;
    if (sign < n) {
      word->lead[0] = text[sign];
      word->lead_size = 1;
      word->zeros = pad - 1;
      word->zero_at = sign;
    }
  } else {
    word->left_spaces = pad;
  }
}

// The length of a %s string cut to at most limit bytes, none read beyond them: C allows
// an array without a terminator when a precision is given. The C library's strnlen,
// which is async-signal-safe (POSIX.1-2008, Technical Corrigendum 2), as length_of_text
// uses strlen.
size_t cut_length(const char *text, size_t limit) noexcept {
  return strnlen(text, limit);
}

// The digits of value as the conversion makes them, written at the end of digits: where
// they begin. Precision 0 empties the text "0"; a pointer's 0x is part of its text, so that
// zero padding goes in front of it.
[[gnu::noinline]] size_t number_digits(Makes makes, unsigned long value, const Fields &fields,
                            Digits &digits) noexcept {
  size_t first = sizeof digits;
  if (!fields.precision || fields.precision_value != 0 || value != 0) {
    if (makes == Makes::decimal) {
      first = digits_before(digits, first, value);
    } else {
      first = hex_digits_before(digits, first, value, makes == Makes::upper_hex);
    }
  }
  if (makes == Makes::pointer) {
    digits[--first] = 'x';
    digits[--first] = '0';
  }
  return first;
}

// The sign, or the 0x or 0X that '#' puts in front of hexadecimal digits, in a word that
// has no lead yet: only the flags that act on the conversion are left in flags.
inline void lead_number(Makes makes, bool negative, unsigned flags, Layout *word) noexcept {
  if (negative || (flags & kPlusFlag) != 0) {
    word->lead[0] = negative ? '-' : '+';
    word->lead_size = 1;
  } else if ((flags & kSharpFlag) != 0) {
    word->lead[0] = '0';
    word->lead[1] = makes == Makes::upper_hex ? 'X' : 'x';
    word->lead_size = 2;
  }
}

// Pads a number to the width: with spaces in front, or behind it with '-', or with zeros
// between its lead and its digits. Whether it was padded with zeros.
inline bool pad_number(const Fields &fields, Layout *word) noexcept {
  const size_t text = word->size();
  if (fields.width <= text) return false;
  const size_t pad = fields.width - text;
  if ((fields.flags & kMinusFlag) != 0) {
    word->right_spaces = pad;
    return false;
  }
  if ((fields.flags & kZeroFlag) != 0) {
    word->zeros += pad;
    return true;
  }
  word->left_spaces = pad;
  return false;
}

// The space flag, on a number without a sign that is not right-justified with spaces,
// which have a space where a sign would stand already. It takes the place of the first
// pad zero, or of the last pad space of a left-justified text, or else goes in front; in
// front of a '#' prefix too. False when the text would pass an int.
inline bool give_space(const Fields &fields, bool zero_padded, Layout *word) noexcept {
  if (word->left_spaces > 0 || word->lead_size == 1) return true;
  if (zero_padded && !fields.minus_in_head && !fields.precision) {
    word->zeros -= 1;
  } else if (fields.minus_in_head && word->right_spaces > 0) {
    word->right_spaces -= 1;
  } else if (word->size() == INT_MAX) {
    return false;
  }
  word->lead[2] = word->lead[1];
  word->lead[1] = word->lead[0];
  word->lead[0] = ' ';
  word->lead_size += 1;
  return true;
}

// A number: its digits in digits, laid out with its precision, sign, prefix, width and
// space flag. False when its text would pass an int.
[[gnu::always_inline]] inline bool lay_out_number(Makes makes, unsigned long value, bool negative,
                                                  const Fields &fields, Digits &digits,
                                                  Layout *word) noexcept {
  const size_t first = number_digits(makes, value, fields, digits);
  word->body = digits + first;
  word->body_size = sizeof digits - first;
  lead_number(makes, negative, fields.flags, word);
  // A pointer's precision has no effect.
  if (makes != Makes::pointer && fields.precision_value > static_cast<long>(word->body_size)) {
    // The sign does not count towards the precision, and its text is an int's at most.
    if (negative && fields.precision_value == INT_MAX) return false;
    word->zeros = static_cast<size_t>(fields.precision_value) - word->body_size;
  }
  if (word->size() > INT_MAX) return false;
  const bool zero_padded = pad_number(fields, word);
  if ((fields.flags & kSpaceFlag) == 0) return true;
  return give_space(fields, zero_padded, word);
}

// c and %: one byte, the character's low 8 bits or the '%'. Precision 0 empties the text
// "0": then the character '0' becomes the NUL byte, one byte still.
inline char character_byte(char c, const Fields &fields) noexcept {
  return fields.precision && fields.precision_value == 0 && c == '0' ? '\0' : c;
}

// s: the length of the string's bytes, cut to the precision.
inline size_t string_length(const char *text, const Fields &fields) noexcept {
  if (!fields.precision) return length_of_text(text);
  if (fields.precision_value <= 0) return 0;
  return cut_length(text, static_cast<size_t>(fields.precision_value));
}

// A value as its conversion fetches it: an integer's magnitude and sign, or a pointer's
// bits, a string's included. Two words, which a call returns in registers.
struct Fetched {
  unsigned long magnitude;
  bool negative;

  [[nodiscard]] const char *text() const noexcept {
    return reinterpret_cast<const char *>(magnitude);
  }
};

// Inline in the conversion word, whose fetch it is on every call; the plain words but %d
// take it out of line (plain_fetch), as each fetch is a dozen instructions of code.
[[gnu::always_inline]] inline Fetched fetch(Fetches fetches, bool wide, va_list *ap) noexcept {
  switch (fetches) {
    case Fetches::int_value: {
      const long n = wide ? va_arg(*ap, long) : va_arg(*ap, int);
      return {magnitude_of(n), n < 0};
    }
    case Fetches::unsigned_value:
      return {wide ? va_arg(*ap, unsigned long) : va_arg(*ap, unsigned), false};
    case Fetches::pointer:
    case Fetches::string:
      return {reinterpret_cast<uintptr_t>(va_arg(*ap, void *)), false};
    case Fetches::nothing:
      break;
  }
  return {0, false};
}

[[gnu::noinline]] Fetched plain_fetch(Fetches fetches, bool wide, va_list *ap) noexcept {
  return fetch(fetches, wide, ap);
}

// The word's value fetched and laid out: false when the word is refused (EINVAL) or its
// text passes an int (EOVERFLOW). The stars come first, in head order; a refused word
// fetches nothing.
[[gnu::always_inline]] inline bool lay_out(const PercentWord &word, va_list *ap, Digits &digits,
                                           Layout *laid) noexcept {
  const Conversion *conversion = conversion_of(word.letter);
  if (conversion == nullptr || conversion->makes == Makes::refused) {
    errno = EINVAL;
    return false;
  }
  Fields fields{};
  if (!read_fields(word, conversion->flags, ap, &fields)) return false;
  const Fetched value = fetch(conversion->fetches, word.wide, ap);
  // The texts, which one lay_out_text pads: a character, the '%', or the string's bytes
  // (or "(null)"), which must not pass an int.
  const char *text = digits;
  size_t n = 1;
  switch (conversion->makes) {
    case Makes::character:
      // The character of a negative value too: its magnitude's low byte, negated.
      digits[0] = character_byte(
          static_cast<char>(value.negative ? 0 - value.magnitude : value.magnitude), fields);
      break;
    case Makes::percent:
      digits[0] = character_byte('%', fields);
      break;
    case Makes::string_bytes:
      text = value.text() == nullptr ? kNullString : value.text();
      n = string_length(text, fields);
      if (n > INT_MAX) {
        errno = EOVERFLOW;
        return false;
      }
      break;
    default:
      if (lay_out_number(conversion->makes, value.magnitude, value.negative, fields, digits,
                         laid)) {
        return true;
      }
      errno = EOVERFLOW;
      return false;
  }
  lay_out_text(text, n, fields, laid);
  return true;
}

struct Text {
  const char *bytes;
  size_t size;
};

// The text of a plain word, '%', at most one 'l' and a letter of the short path, but the
// int of a plain %d: its value fetched and made at once, in digits, or the string's own
// bytes.
Text plain_text(const Conversion &conversion, bool wide, va_list *ap, Digits &digits) noexcept {
  // Digits as a word without flags or fields makes them.
  constexpr Fields kNoFields{};
  switch (conversion.makes) {
    case Makes::string_bytes: {
      const char *text = static_cast<const char *>(va_arg(*ap, void *));
      if (text == nullptr) text = kNullString;
      return {text, length_of_text(text)};
    }
    default: {
      const Fetched value = plain_fetch(conversion.fetches, wide, ap);
      if (conversion.makes == Makes::character) {
        // The character of a negative value too: its magnitude's low byte, negated.
        digits[0] = static_cast<char>(value.negative ? 0 - value.magnitude : value.magnitude);
        return {digits, 1};
      }
      size_t first = number_digits(conversion.makes, value.magnitude, kNoFields, digits);
      if (value.negative) digits[--first] = '-';
      return {digits + first, sizeof digits - first};
    }
  }
}

// The number of decimal digits of magnitude: the bits' estimate of it, floor(bits *
// log10(2)), and one more where the magnitude reaches the next power of ten. 0 and 1 have
// one digit, as 1 has.
inline size_t decimal_count(uint32_t magnitude) noexcept {
  const uint32_t at_least_one = magnitude | 1;
  const auto bits = static_cast<unsigned>(32 - __builtin_clz(at_least_one));
  const unsigned estimate = bits * 1233 >> 12;
  return estimate + (at_least_one >= kPowersOfTen[estimate] ? 1 : 0);
}

// The words of one call, as walk_words hands them over, stored through the window: each
// word's whole size is known before its first byte.
class Words {
 public:
  Words(Sink *sink, va_list *ap) noexcept : window_(sink), ap_(ap) {}

  [[nodiscard]] int length() const noexcept {
    return static_cast<int>(kFieldLimit - left_);
  }

  bool text(const char *bytes, long n) noexcept {
    return hand_on(bytes, static_cast<size_t>(n));
  }
  bool plain(const char *word, int n) noexcept {
    if (n == 2 && in_class(word[1], kPlainIntLetters)) return plain_int(va_arg(*ap_, int));
    Digits digits;
    const Text made = plain_text(*conversion_of(word[n - 1]), n == 3, ap_, digits);
    return hand_on(made.bytes, made.size);
  }
  bool conversion(const char * /*at*/, const PercentWord &word) noexcept {
    Digits digits;
    Layout laid;
    if (!lay_out(word, ap_, digits, &laid)) return false;
    const size_t size = laid.size();
    if (!counted(size)) return false;
    if (size > window_.room() && !window_.make_room(size)) return false;
    if (size <= window_.room()) {
      store_word(window_.take(size), laid);
    } else {
      const bool stored = in_pieces(window_.sink(), laid);
      window_.reload();
      if (!stored) return false;
    }
    return window_.end_word();
  }
  static void too_long(const char * /*at*/) noexcept {
    overflow();
  }

 private:
  // The size taken from what is left of an int: false, with EOVERFLOW, when the total
  // would pass it, before anything of the word is stored.
  bool counted(size_t size) noexcept {
    if (size > left_) return overflow() == 0;
    left_ -= size;
    return true;
  }

  // The size bytes of text, as a word of their own.
  [[gnu::always_inline]] bool hand_on(const char *text, size_t size) noexcept {
    return counted(size) && store(text, size);
  }
  // A byte, or a text long enough for the C library's memcpy, in place; a short text, or
  // one that needs room, through store_text, whose copy by words is too long to inline
  // at every word.
  [[gnu::always_inline]] bool store(const char *text, size_t size) noexcept {
    if (size == 1 && window_.room() != 0) {
      *window_.take(1) = text[0];
      return window_.end_word();
    }
    if (size >= kLongCopy && size <= window_.room()) {
      memcpy(window_.take(size), text, size);
      return window_.end_word();
    }
    const bool stored = store_text(window_.sink(), text, size);
    window_.reload();
    return stored;
  }
  [[gnu::noinline]] static bool store_text(Sink *sink, const char *text, size_t size) noexcept {
    Window window(sink);
    if (size <= window.room()) {
      copy_bytes(window.take(size), text, size);
    } else if (!window.make_room(size) || !window.bytes(text, size)) {
      return false;
    }
    return window.end_word();
  }

  // The commonest word: its digits counted first, and then, where the window has room,
  // written in place, the last first.
  bool plain_int(int value) noexcept {
    const auto bits = static_cast<uint32_t>(value);
    const uint32_t magnitude = value < 0 ? 0 - bits : bits;
    const size_t sign = value < 0 ? 1 : 0;
    const size_t size = sign + decimal_count(magnitude);
    if (!counted(size)) return false;
    Digits digits;
    const bool in_place = size <= window_.room();
    char *to = in_place ? window_.take(size) : digits;
    to[0] = '-';
    digits_of(to + sign, size - sign, magnitude);
    return in_place ? window_.end_word() : store(digits, size);
  }

  // The word in pieces, for a word that is longer than the window or than the room left:
  // the spaces, the lead, the zeros, the body (its byte at zero_at as '0') and the spaces.
  [[gnu::noinline]] static bool in_pieces(Sink *sink, const Layout &word) noexcept {
    const size_t zero_at = word.zero_at < word.body_size ? word.zero_at : word.body_size;
    const size_t after = zero_at < word.body_size ? zero_at + 1 : zero_at;
    return put_piece(sink, nullptr, ' ', word.left_spaces) &&
           put_piece(sink, word.lead, '\0', word.lead_size) &&
           put_piece(sink, nullptr, '0', word.zeros) &&
           put_piece(sink, word.body, '\0', zero_at) &&
           put_piece(sink, nullptr, '0', after - zero_at) &&
           put_piece(sink, word.body + after, '\0', word.body_size - after) &&
           put_piece(sink, nullptr, ' ', word.right_spaces);
  }

  Window window_;
  va_list *ap_;
  // What is left of an int for the words still to come.
  size_t left_ = kFieldLimit;
};

}  // namespace

int print_to(Sink *sink, const char *format, va_list *ap) noexcept {
  if (format == nullptr) {
    errno = EINVAL;
    return -1;
  }
  Words words(sink, ap);
  if (format[walk_words(format, words)] != '\0') return -1;
  return words.length();
}

}  // namespace zu::detail
