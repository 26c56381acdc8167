// SPDX-License-Identifier: MIT
// Generated calls within the part of the format language where zu_printf and the C
// library's snprintf are meant to agree.
//
// Left out, because this language defines them differently or the C library leaves them
// undefined:
// - the space flag on u, x and X (a space here, ignored there);
// - '#' on the value 0 (here '0x0', there '0'), and '#' on anything but x and X;
// - the '0' flag on c, s and p, and a precision on c and p (undefined there);
// - %p of a null pointer (here '0x0'), and flags or a width on '%' ('%5%' pads here);
// - a negative precision from '*' together with '0' (here any precision field voids the
//   '0' flag, there a negative one counts as none);
// - 'h' (it narrows there, not here) and the apostrophe flag (grouping there);
// - a %c of 0 is kept: both write its NUL byte.
#ifndef ZU_TESTS_PRINTF_CASES_H
#define ZU_TESTS_PRINTF_CASES_H

#include <random>
#include <string>

namespace zu_test {

// The seed of the differential test's cases.
inline constexpr unsigned kCasesSeed = 20261223;

enum class Kind { kInt, kLong, kUnsigned, kUnsignedLong, kString, kPointer, kPercent };

struct Case {
  std::string format;
  Kind kind;
  bool star_width, star_precision;
  int width, precision;
  long value;
  const char *text;
};

inline constexpr const char *kTexts[] = {"", "a", "hello", "a-b+c", "  spaced  "};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  Case next() {
    Case c{};
    const char conversion = "diuxXcsp%"[pick(9)];
    c.format = "<%";
    if (conversion == '%') {
      c.kind = Kind::kPercent;
      c.format += "%>";
      return c;
    }
    const bool hex = conversion == 'x' || conversion == 'X';
    const bool is_signed = conversion == 'd' || conversion == 'i';
    const bool numeric = is_signed || conversion == 'u' || hex;
    std::string flags = "-";
    if (numeric) flags += "0";
    if (is_signed) flags += "+ ";
    if (conversion == 'u') flags += "+";
    c.value = value_for(conversion);
    const bool wide = numeric && pick(2) == 0;
    const bool zero = wide ? c.value == 0 : static_cast<unsigned>(c.value) == 0;
    if (hex && !zero) flags += "#";
    for (int n = pick(4); n > 0; n--) c.format += flags[pick(static_cast<int>(flags.size()))];
    add_width(c);
    if (conversion != 'c' && conversion != 'p') add_precision(c);
    if (wide) c.format += 'l';
    c.format += conversion;
    c.format += '>';
    switch (conversion) {
      case 'd': case 'i': case 'c': c.kind = wide ? Kind::kLong : Kind::kInt; break;
      case 's': c.kind = Kind::kString; c.text = kTexts[pick(5)]; break;
      case 'p': c.kind = Kind::kPointer; break;
      default: c.kind = wide ? Kind::kUnsignedLong : Kind::kUnsigned; break;
    }
    return c;
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  long value_for(char conversion) {
    static constexpr long kEdges[] = {0, 1, -1, 7, -37, 255, 4096, 2147483647, -2147483647 - 1,
                                      9223372036854775807L, -9223372036854775807L - 1};
    if (conversion == 'c') return 1 + pick(255) - (pick(8) == 0 ? 1 : 0);
    if (conversion == 'p') return 1 + static_cast<long>(random_() % 0xffffffffffffu);
    if (pick(3) == 0) return kEdges[pick(11)];
    return static_cast<long>(random_() >> pick(64));
  }

  void add_width(Case &c) {
    switch (pick(3)) {
      case 0: break;
      case 1: c.format += std::to_string(1 + pick(25)); break;
      default: c.star_width = true; c.width = pick(51) - 25; c.format += '*'; break;
    }
  }

  void add_precision(Case &c) {
    switch (pick(3)) {
      case 0: break;
      case 1: c.format += "." + (pick(4) == 0 ? std::string() : std::to_string(pick(25))); break;
      default: c.star_precision = true; c.precision = pick(25); c.format += ".*"; break;
    }
  }

  std::mt19937_64 random_;
};

// Calls f(format, stars..., value) with the arguments the case's format takes; a '%'
// conversion takes no value.
template <typename F, typename... V>
int with_stars(const Case &c, F f, V... value) {
  const char *format = c.format.c_str();
  if (c.star_width && c.star_precision) return f(format, c.width, c.precision, value...);
  if (c.star_width) return f(format, c.width, value...);
  if (c.star_precision) return f(format, c.precision, value...);
  return f(format, value...);
}

template <typename F>
int with_arguments(const Case &c, F f) {
  switch (c.kind) {
    case Kind::kInt: return with_stars(c, f, static_cast<int>(c.value));
    case Kind::kLong: return with_stars(c, f, c.value);
    case Kind::kUnsigned: return with_stars(c, f, static_cast<unsigned>(c.value));
    case Kind::kUnsignedLong: return with_stars(c, f, static_cast<unsigned long>(c.value));
    case Kind::kString: return with_stars(c, f, c.text);
    case Kind::kPointer: return with_stars(c, f, reinterpret_cast<void *>(c.value));
    case Kind::kPercent: return with_stars(c, f);
  }
  return -2;
}

}  // namespace zu_test

#endif
