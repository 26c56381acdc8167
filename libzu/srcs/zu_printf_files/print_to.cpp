// SPDX-License-Identifier: MIT
#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <string.h>

#include "zu_decimal.h"
#include "zu_length.h"
#include "zu_move.h"
#include "zu_printf.h"

namespace zu::detail {

namespace {

constexpr char kNullString[] = "(null)";
// The conversion letters that convert: e, f, g and n, and a word without a letter, fail.
constexpr CharClass kConvertedLetters = char_class("diuxXcsp%");
constexpr char kLowerHexDigits[] = "0123456789abcdef";
constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// Room for the longest text that a number makes of its digits: 20 decimal digits, or a
// pointer's 0x and 16 hexadecimal ones.
using Digits = char[24];

// A word of at most this many bytes reaches the destination in one piece.
constexpr size_t kPieceBytes = 256;
// From this length on, a run of a pad character is made by the C library's memset, a
// vector at a time; it is async-signal-safe (POSIX.1-2008, Technical Corrigendum 2), as
// the engine must be.
constexpr size_t kLongRun = 32;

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
  if (n == 0) return;
  if (n >= kLongRun) {
    memset(to, c, n);
  } else {
    for (size_t i = 0; i < n; i++) to[i] = c;
  }
}

// The two ways the bytes reach a destination. Each gives a window where a word can be
// stored whole (window_for, then stored), takes it in pieces where it cannot (bytes, fill
// and byte), and is finished once its call ends or fails (finish).

// A bounded buffer is stored into directly, as far as it has room before its terminator's
// byte; what does not fit only counts.
class BufferSink {
 public:
  explicit BufferSink(Output *out) noexcept
      : out_(out),
        at_(out->buffer + out->stored),
        end_(out->capacity == 0 ? at_ : out->buffer + out->capacity - 1) {}

  // Where a word of size bytes can be stored whole, or null: then it goes in pieces.
  bool window_for(size_t size, char **window) noexcept {
    *window = size <= room() ? at_ : nullptr;
    return true;
  }
  void stored(size_t size) noexcept {
    at_ += size;
  }
  static bool end_word() noexcept {
    return true;
  }
  bool bytes(const char *text, size_t n) noexcept {
    const size_t k = n < room() ? n : room();
    copy_bytes(at_, text, k);
    at_ += k;
    return true;
  }
  bool fill(char c, size_t n) noexcept {
    const size_t k = n < room() ? n : room();
    fill_bytes(at_, c, k);
    at_ += k;
    return true;
  }
  bool byte(char c) noexcept {
    if (at_ != end_) *at_++ = c;
    return true;
  }
  bool finish() noexcept {
    out_->stored = static_cast<size_t>(at_ - out_->buffer);
    return true;
  }

 private:
  [[nodiscard]] size_t room() const noexcept {
    return static_cast<size_t>(end_ - at_);
  }

  Output *out_;
  char *at_;
  char *end_;
};

// Every other destination takes its bytes through put, in pieces gathered here: a word of
// at most kPieceBytes is handed on in one piece, a longer one in several, a long run of the
// argument's own bytes as it lies. No piece is empty. A caller's function gets a piece for
// each word (kPiecePerWord); for the others a piece holds as many whole words as fit,
// which saves calls and changes no byte.
template <bool kPiecePerWord>
class PieceSink {
 public:
  // The gathered bytes are written before they are read: the buffer is not cleared.
  // cppcheck-suppress uninitMemberVar
  explicit PieceSink(Output *out) noexcept : out_(out) {}
  PieceSink(const PieceSink &) = delete;
  PieceSink &operator=(const PieceSink &) = delete;

  // Where a word of size bytes can be gathered whole, or null for a word longer than a
  // piece; false when the pieces before it could not be handed on.
  bool window_for(size_t size, char **window) noexcept {
    *window = nullptr;
    if (size > kPieceBytes) return true;
    if (size > kPieceBytes - used_ && !finish()) return false;
    *window = buffer_ + used_;
    return true;
  }
  void stored(size_t size) noexcept {
    used_ += size;
  }
  bool end_word() noexcept {
    return !kPiecePerWord || finish();
  }
  // The word's size was checked against INT_MAX before its first byte: so is n.
  bool bytes(const char *text, size_t n) noexcept {
    if (n <= kPieceBytes - used_) {
      copy_bytes(buffer_ + used_, text, n);
      used_ += n;
      return true;
    }
    if (!finish()) return false;
    if (n >= kPieceBytes) return out_->put(out_, text, static_cast<int>(n));
    copy_bytes(buffer_, text, n);
    used_ = n;
    return true;
  }
  bool fill(char c, size_t n) noexcept {
    while (n > 0) {
      if (used_ == kPieceBytes && !finish()) return false;
      const size_t room = kPieceBytes - used_;
      const size_t k = n < room ? n : room;
      fill_bytes(buffer_ + used_, c, k);
      used_ += k;
      n -= k;
    }
    return true;
  }
  bool byte(char c) noexcept {
    if (used_ == kPieceBytes && !finish()) return false;
    buffer_[used_++] = c;
    return true;
  }
  bool finish() noexcept {
    if (used_ == 0) return true;
    const auto n = static_cast<int>(used_);
    used_ = 0;
    return out_->put(out_, buffer_, n);
  }

 private:
  Output *out_;
  size_t used_ = 0;
  char buffer_[kPieceBytes];
};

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
  void lead_with(char c) noexcept {
    lead[lead_size++] = c;
  }
};

// The word stored whole at to, which has room for it.
void store_word(char *to, const Layout &word) noexcept {
  fill_bytes(to, ' ', word.left_spaces);
  to += word.left_spaces;
  for (size_t i = 0; i < word.lead_size; i++) *to++ = word.lead[i];
  fill_bytes(to, '0', word.zeros);
  to += word.zeros;
  copy_bytes(to, word.body, word.body_size);
  if (word.zero_at < word.body_size) to[word.zero_at] = '0';
  fill_bytes(to + word.body_size, ' ', word.right_spaces);
}

// The word handed on in pieces, for a word that is longer than a piece or than the room
// left in a buffer.
template <typename Sink>
bool hand_on_in_pieces(Sink &pieces, const Layout &word) noexcept {
  if (!pieces.fill(' ', word.left_spaces)) return false;
  for (size_t i = 0; i < word.lead_size; i++) {
    if (!pieces.byte(word.lead[i])) return false;
  }
  if (!pieces.fill('0', word.zeros)) return false;
  if (word.zero_at < word.body_size) {
    const size_t after = word.zero_at + 1;
    return pieces.bytes(word.body, word.zero_at) && pieces.byte('0') &&
           pieces.bytes(word.body + after, word.body_size - after) &&
           pieces.fill(' ', word.right_spaces);
  }
  return pieces.bytes(word.body, word.body_size) && pieces.fill(' ', word.right_spaces);
}

template <typename Sink>
[[gnu::always_inline]] inline bool hand_on(Sink &sink, const Layout &word, size_t size) noexcept {
  char *window = nullptr;
  if (!sink.window_for(size, &window)) return false;
  if (window == nullptr) return hand_on_in_pieces(sink, word) && sink.end_word();
  store_word(window, word);
  sink.stored(size);
  return sink.end_word();
}

// The size bytes of text handed on, as a word of their own.
template <typename Sink>
[[gnu::always_inline]] inline bool hand_on(Sink &sink, const char *text, size_t size) noexcept {
  char *window = nullptr;
  if (!sink.window_for(size, &window)) return false;
  if (window == nullptr) return sink.bytes(text, size) && sink.end_word();
  copy_bytes(window, text, size);
  sink.stored(size);
  return sink.end_word();
}

// The fields of a conversion word as its head reads once its stars are in place.
struct Fields {
  unsigned flags;  // a negative width star adds '-', a width star of 0 adds '0'
  size_t width;    // 0 when there is none
  bool precision;  // the word has a precision field
  long precision_value;
  bool minus_in_head;  // a '-' anywhere in the head, a negative precision's included
};

// The digits from..to read after start, as a star's value and the digits behind it read
// as one number: false when the value passes limit.
[[gnu::always_inline]] inline bool read_digits(const char *from, const char *to,
                                               unsigned long start, unsigned long limit,
                                               unsigned long *value) noexcept {
  unsigned long v = start;
  if (v > limit) return false;
  for (; from < to; from++) {
    v = v * 10 + static_cast<unsigned long>(*from - '0');
    if (v > limit) return false;
  }
  *value = v;
  return true;
}

// Fetches the word's stars and reads its fields: false, with EOVERFLOW, for a field beyond
// an int. A star's value joins the digits behind it: '%*5d' with 3 is a width of 35, and
// with 0 it is the '0' flag and a width of 5.
[[gnu::always_inline]] inline bool read_fields(const char *s, const PercentWord &word, va_list *ap,
                                               Fields *fields) noexcept {
  fields->flags = word.flags;
  unsigned long start = 0;
  if (word.width_star) {
    const int star = va_arg(*ap, int);
    if (star < 0) fields->flags |= kMinusFlag;
    if (star == 0) fields->flags |= kZeroFlag;
    start = magnitude_of(star);
  }
  unsigned long width = 0;
  if (!read_digits(s + word.flags_end + (word.width_star ? 1 : 0), s + word.width_end, start,
                   INT_MAX, &width)) {
    errno = EOVERFLOW;
    return false;
  }
  fields->width = width;
  fields->minus_in_head = (fields->flags & kMinusFlag) != 0;
  fields->precision = word.precision;
  fields->precision_value = 0;
  if (!word.precision) return true;
  // Any precision field switches zero padding off.
  fields->flags &= ~static_cast<unsigned>(kZeroFlag);
  bool negative = false;
  start = 0;
  if (word.precision_star) {
    const int star = va_arg(*ap, int);
    negative = star < 0;
    start = magnitude_of(star);
  }
  unsigned long magnitude = 0;
  const char *digits = s + word.width_end + 1 + (word.precision_star ? 1 : 0);
  if (!read_digits(digits, s + word.precision_end, start, negative ? 2147483648UL : INT_MAX,
                   &magnitude)) {
    errno = EOVERFLOW;
    return false;
  }
  fields->precision_value = negative ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
  fields->minus_in_head = fields->minus_in_head || negative;
  return true;
}

// "00" to "ff", or to "FF", two bytes each: hexadecimal digits are made two at a time.
struct HexPairs {
  char bytes[512];
};

constexpr HexPairs hex_pairs(const char *alphabet) noexcept {
  HexPairs pairs{};
  for (size_t i = 0; i < 256; i++) {
    pairs.bytes[2 * i] = alphabet[i / 16];
    pairs.bytes[2 * i + 1] = alphabet[i % 16];
  }
  return pairs;
}

constexpr HexPairs kLowerHexPairs = hex_pairs(kLowerHexDigits);
constexpr HexPairs kUpperHexPairs = hex_pairs(kUpperHexDigits);

// The hexadecimal digits of value, written backwards so that the last stands just before
// offset end of digits: the offset of the first.
size_t hex_digits_before(char *digits, size_t end, unsigned long value,
                         const HexPairs &pairs) noexcept {
  const size_t last = end;
  while (value >= 16) {
    const unsigned long pair = value % 256;
    value /= 256;
    end -= 2;
    digits[end] = pairs.bytes[2 * pair];
    digits[end + 1] = pairs.bytes[2 * pair + 1];
  }
  // One digit is left, or none when the last pair took the highest; 0 has one.
  if (value != 0 || end == last) digits[--end] = pairs.bytes[2 * value + 1];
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
      word->lead_with(text[sign]);
      word->zeros = pad - 1;
      word->zero_at = sign;
    }
  } else {
    word->left_spaces = pad;
  }
}

// The length of a %s string cut to at most limit bytes, none read beyond them: C allows
// an array without a terminator when a precision is given. Its first bytes one by one,
// the rest by the C library's strnlen, which is async-signal-safe (POSIX.1-2008,
// Technical Corrigendum 2).
size_t cut_length(const char *text, size_t limit) noexcept {
  const size_t inline_bytes = limit < kBytesMeasuredInline ? limit : kBytesMeasuredInline;
  for (size_t i = 0; i < inline_bytes; i++) {
    if (text[i] == '\0') return i;
  }
  return inline_bytes + strnlen(text + inline_bytes, limit - inline_bytes);
}

// The digits of value in the letter's base, written at the end of digits: where they
// begin. Precision 0 empties the text "0"; a pointer's 0x is part of its text, so that
// zero padding goes in front of it.
inline size_t number_digits(char letter, unsigned long value, const Fields &fields,
                            Digits &digits) noexcept {
  size_t first = sizeof digits;
  if (!fields.precision || fields.precision_value != 0 || value != 0) {
    if (letter == 'x' || letter == 'p') {
      first = hex_digits_before(digits, first, value, kLowerHexPairs);
    } else if (letter == 'X') {
      first = hex_digits_before(digits, first, value, kUpperHexPairs);
    } else {
      first = digits_before(digits, first, value);
    }
  }
  if (letter == 'p') {
    digits[--first] = 'x';
    digits[--first] = '0';
  }
  return first;
}

// The sign of d and i, or the 0x or 0X that '#' puts in front of x and X.
inline void lead_number(char letter, bool negative, unsigned flags, Layout *word) noexcept {
  if (letter == 'd' || letter == 'i') {
    if (negative) {
      word->lead_with('-');
    } else if ((flags & kPlusFlag) != 0) {
      word->lead_with('+');
    }
  } else if ((letter == 'x' || letter == 'X') && (flags & kSharpFlag) != 0) {
    word->lead_with('0');
    word->lead_with(letter);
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

// A number (d, i, u, x, X, p): its digits in digits, laid out with its precision, sign,
// prefix, width and space flag. False when its text would pass an int.
[[gnu::always_inline]] inline bool lay_out_number(char letter, unsigned long value, bool negative,
                                                  const Fields &fields, Digits &digits,
                                                  Layout *word) noexcept {
  const size_t first = number_digits(letter, value, fields, digits);
  word->body = digits + first;
  word->body_size = sizeof digits - first;
  lead_number(letter, negative, fields.flags, word);
  if (letter != 'p' && fields.precision_value > static_cast<long>(word->body_size)) {
    // The sign does not count towards the precision, and its text is an int's at most.
    if (negative && fields.precision_value == INT_MAX) return false;
    word->zeros = static_cast<size_t>(fields.precision_value) - word->body_size;
  }
  if (word->size() > INT_MAX) return false;
  const bool zero_padded = pad_number(fields, word);
  // The space flag has no effect on a pointer.
  if ((fields.flags & kSpaceFlag) == 0 || letter == 'p') return true;
  return give_space(fields, zero_padded, word);
}

// c and %: one byte, the character's low 8 bits or the '%'. Precision 0 empties the text
// "0": then it is the character 0, one byte still.
inline void lay_out_character(char c, const Fields &fields, Digits &digits, Layout *word) noexcept {
  if (fields.precision && fields.precision_value == 0 && c == '0') c = '\0';
  digits[0] = c;
  lay_out_text(digits, 1, fields, word);
}

// s: the string's bytes, or "(null)", cut to the precision. False when they pass an int.
inline bool lay_out_string(const char *text, const Fields &fields, Layout *word) noexcept {
  if (text == nullptr) text = kNullString;
  size_t n = 0;
  if (!fields.precision) {
    n = length_of_text(text);
    if (n > INT_MAX) return false;
  } else if (fields.precision_value > 0) {
    n = cut_length(text, static_cast<size_t>(fields.precision_value));
  }
  lay_out_text(text, n, fields, word);
  return true;
}

// The word's value fetched and laid out: false when the word is refused (EINVAL) or its
// text passes an int (EOVERFLOW). The stars come first, in head order; a refused word
// fetches nothing.
[[gnu::always_inline]] inline bool lay_out(const char *s, const PercentWord &word, va_list *ap,
                                           Digits &digits, Layout *laid) noexcept {
  const char letter = word.letter;
  if (!in_class(letter, kConvertedLetters)) {
    errno = EINVAL;
    return false;
  }
  Fields fields{};
  if (!read_fields(s, word, ap, &fields)) return false;
  bool fits = true;
  switch (letter) {
    case 'd':
    case 'i': {
      const long value = word.wide ? va_arg(*ap, long) : va_arg(*ap, int);
      fits = lay_out_number(letter, magnitude_of(value), value < 0, fields, digits, laid);
      break;
    }
    case 'u':
    case 'x':
    case 'X': {
      const unsigned long value = word.wide ? va_arg(*ap, unsigned long) : va_arg(*ap, unsigned);
      fits = lay_out_number(letter, value, false, fields, digits, laid);
      break;
    }
    case 'p':
      fits = lay_out_number(letter, reinterpret_cast<uintptr_t>(va_arg(*ap, void *)), false, fields,
                            digits, laid);
      break;
    case 'c':
      lay_out_character(static_cast<char>(word.wide ? va_arg(*ap, long) : va_arg(*ap, int)), fields,
                        digits, laid);
      break;
    case '%':
      lay_out_character('%', fields, digits, laid);
      break;
    default:  // 's'
      fits = lay_out_string(static_cast<const char *>(va_arg(*ap, void *)), fields, laid);
      break;
  }
  if (!fits) errno = EOVERFLOW;
  return fits;
}

const char kPercent[] = "%";

// A plain word is '%', at most one 'l' and a letter that converts: no flag, no field. Most
// words are plain, and the text of one is its value's alone, so it is made at once.
inline constexpr CharClass kPlainLetters = char_class("diuxXcsp");

struct Text {
  const char *bytes;
  size_t size;
};

// The text of a plain word, its value fetched: in digits, or the string's own bytes.
Text plain_text(char letter, bool wide, va_list *ap, Digits &digits) noexcept {
  // Digits as a word without flags or fields makes them.
  constexpr Fields kNoFields{};
  size_t first = sizeof digits;
  switch (letter) {
    case 'd':
    case 'i':
      first = signed_digits_before(digits, first, wide ? va_arg(*ap, long) : va_arg(*ap, int));
      break;
    case 'u':
    case 'x':
    case 'X':
      first = number_digits(letter, wide ? va_arg(*ap, unsigned long) : va_arg(*ap, unsigned),
                            kNoFields, digits);
      break;
    case 'p':
      first = number_digits(letter, reinterpret_cast<uintptr_t>(va_arg(*ap, void *)), kNoFields,
                            digits);
      break;
    case 'c':
      digits[0] = static_cast<char>(wide ? va_arg(*ap, long) : va_arg(*ap, int));
      return {digits, 1};
    default: {  // 's'
      const char *text = static_cast<const char *>(va_arg(*ap, void *));
      if (text == nullptr) text = kNullString;
      return {text, length_of_text(text)};
    }
  }
  return {digits + first, sizeof digits - first};
}

// Hands on the size bytes of text as a word, its size added to *length: false when the
// total would pass an int, before anything of the word is handed on, or when the
// destination fails.
template <typename Sink>
[[gnu::always_inline]] inline bool hand_on_counted(Sink &sink, const char *text, size_t size,
                                                   int *length) noexcept {
  if (size > static_cast<size_t>(INT_MAX - *length)) return overflow() == 0;
  if (!hand_on(sink, text, size)) return false;
  *length += static_cast<int>(size);
  return true;
}

// Hands on the '%' word at cursor, other than a plain one: the bytes of the format it
// takes, or -1.
template <typename Sink>
[[gnu::always_inline]] inline long hand_on_percent_word(const char *cursor, va_list *ap, Sink &sink,
                                                        int *length) noexcept {
  PercentWord word{};
  const long n = length_of_word(cursor, word);
  if (n < 0) return overflow();
  // The '%' alone, and '%%', are a '%' of text.
  if (n == 1 || cursor[1] == '%') return hand_on_counted(sink, kPercent, 1, length) ? n : -1;
  Digits digits;
  Layout laid;
  if (!lay_out(cursor, word, ap, digits, &laid)) return -1;
  const size_t total = laid.size();
  if (total > static_cast<size_t>(INT_MAX - *length)) return overflow();
  if (!hand_on(sink, laid, total)) return -1;
  *length += static_cast<int>(total);
  return n;
}

template <typename Sink>
int words_in_one_pass(const char *cursor, va_list *ap, Sink &sink) noexcept {
  int length = 0;
  while (cursor[0] != '\0') {
    // A run of text, then the plain words, then every other '%' word.
    long n = 0;
    if (cursor[0] != '%') {
      n = length_of_run(cursor);
      if (!hand_on_counted(sink, cursor, static_cast<size_t>(n), &length)) return -1;
    } else if (const char next = cursor[1]; in_class(next, kPlainLetters) ||
                                            (next == 'l' && in_class(cursor[2], kPlainLetters))) {
      n = next == 'l' ? 3 : 2;
      Digits digits;
      const Text plain = plain_text(cursor[n - 1], next == 'l', ap, digits);
      if (!hand_on_counted(sink, plain.bytes, plain.size, &length)) return -1;
    } else {
      n = hand_on_percent_word(cursor, ap, sink, &length);
      if (n < 0) return -1;
    }
    cursor += n;
  }
  return length;
}

// The words, and then what the sink still holds: also when a word fails, so that the
// words before it are handed on.
template <typename Sink>
int words_through(const char *cursor, va_list *ap, Output *out) noexcept {
  Sink sink(out);
  const int length = words_in_one_pass(cursor, ap, sink);
  if (length < 0) {
    const int failure = errno;
    if (sink.finish()) errno = failure;
    return -1;
  }
  return sink.finish() ? length : -1;
}

int words_to_output(const char *cursor, va_list *ap, Output *out) noexcept {
  if (out->put == put_in_buffer) return words_through<BufferSink>(cursor, ap, out);
  if (out->put == put_to_callback) return words_through<PieceSink<true>>(cursor, ap, out);
  return words_through<PieceSink<false>>(cursor, ap, out);
}

}  // namespace

int print_to(Output *out, const char *format, va_list ap) noexcept {
  // A lambda, not the function's address, so that the words are inlined into the frame.
  return print_framed(out, format, ap, [](const char *cursor, va_list *args, Output *to) {
    return words_to_output(cursor, args, to);
  });
}

}  // namespace zu::detail
