// SPDX-License-Identifier: MIT
// The engine behind zu_printf and its family held to two references: the C library's
// snprintf, on the part of the format language where the two are meant to agree
// (printf_cases.h names what is left out), and the engine's own stages, which define the
// language, on all of it and on every destination (engine_agreement.h): first the words
// that an engine making each word in one pass is easily wrong about, then generated words.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdio.h>

#include <initializer_list>
#include <random>
#include <string>

#include "engine_agreement.h"
#include "printf_cases.h"
#include "printf_support.h"
#include "unchecked_formats.h"

namespace {

using zu_test::Case;
using zu_test::Kind;
using zu_test::with_arguments;

TEST(ZuPrintfDifferential, AgreesWithSnprintfOnTheSharedLanguage) {
  zu_test::Generator generator(zu_test::kCasesSeed);
  for (int i = 0; i < 40000; i++) {
    const Case c = generator.next();
    char expected[512];
    const int expected_length = with_arguments(c, [&](const char *format, auto... args) {
      return snprintf(expected, sizeof expected, format, args...);
    });
    ASSERT_GE(expected_length, 0);
    ASSERT_LT(expected_length, static_cast<int>(sizeof expected));
    zu_test::Printed printed{};
    with_arguments(c, [&](const char *format, auto... args) {
      printed = zu_test::print(format, args...);
      return printed.result;
    });
    ASSERT_EQ(printed.bytes, std::string(expected, static_cast<size_t>(expected_length)))
        << "format " << c.format << ", value " << c.value;
    ASSERT_EQ(printed.result, expected_length) << c.format;
  }
}

// One call, compared on every destination, kept with its text for the failure messages.
struct Row {
  const char *call;
  zu_test::Agreement (*compare)();
};
#define ROW(...) Row{#__VA_ARGS__, [] { return zu_test::compare_engines(__VA_ARGS__); }}

void expect_agree(std::initializer_list<Row> rows) {
  for (const Row &row : rows) EXPECT_EQ(row.compare().disagreement, "") << row.call;
}

void *const kAbc = reinterpret_cast<void *>(0xabc123);
void *const kNull = nullptr;
// A pointer that no call may read: a refused word must not fetch it, let alone follow it.
char *const kUnreadable = reinterpret_cast<char *>(8);
// Texts of several KB; in the first the only sign is far from the front.
const std::string kSignAtTheEnd = std::string(4000, '.') + "-z";
const std::string kLongText = std::string(2500, 'a') + "+" + std::string(2500, 'b');
const std::string kLongLiteral = std::string(5000, 'L') + "%d" + std::string(3000, 'M');

TEST(ZuPrintfDifferential, TheSignMovedInFrontOfZeroPaddingIsTheFirstOfTheWholeText) {
  expect_agree({
      ROW("%05s", "a-b"),
      ROW("%08s", "ab+cd-e"),
      ROW("%05s", "abc"),
      ROW("%-05s", "a-b"),
      ROW("%05c", '-'),
      ROW("%05c", '+'),
      ROW("%05d", -37),
      ROW("%+05d", 37),
      ROW("%05%"),
      ROW("%0*s", 5000, kSignAtTheEnd.c_str()),
      ROW("%0*s", 4001, kSignAtTheEnd.c_str()),
      ROW("%0*c", 4000, '-'),
  });
}

TEST(ZuPrintfDifferential, AStarOfZeroIsAZeroFlagAndStarDigitsJoinTheDigitsAfterThem) {
  expect_agree({
      ROW("%*5d", 0, 42),
      ROW("%*5d", 3, 42),
      ROW("%*5d", -3, 42),
      ROW("%.*5d", 0, 42),
      ROW("%.*5d", 3, 42),
      ROW("%.*5d", -3, 42),
      ROW("%*d", 0, -42),
      ROW("%-*d", 0, 42),
      ROW("%*.*d", 0, 0, 0),
      ROW("%*5s", 0, "a-b"),
      ROW("%*0d", 5, 42),
      ROW("%0*5d", -1, 7),
      ROW("%*.*3x", 5, 2, 255u),
      ROW("%*5%", 0),
      ROW("%*5c", 0, 0),
  });
}

TEST(ZuPrintfDifferential, AnyPrecisionFieldVoidsZeroPadding) {
  expect_agree({
      ROW("%05.d", 37),
      ROW("%05.*d", -1, 37),
      ROW("%05.*d", INT_MIN, 37),
      ROW("%05.3d", -7),
      ROW("%05.0s", "abc"),
      ROW("%05.*s", -1, "a-b"),
      ROW("%05.c", 'A'),
      ROW("%05.3x", 255u),
      ROW("%#08.2x", 255u),
      ROW("%020.p", kAbc),
      ROW("%05.%"),
      ROW("%00-05.*d", -2, 5),
  });
}

TEST(ZuPrintfDifferential, PrecisionZeroEmptiesTheTextZeroOfEveryConversion) {
  expect_agree({
      ROW("%.0c", '0'),
      ROW("%5.0c", '0'),
      ROW("%-5.0c", '0'),
      ROW("%#.0x", 0u),
      ROW("%#.0X", 0u),
      ROW("%+.0d", 0),
      ROW("%.0i", 0),
      ROW("%.0u", 0u),
      ROW("% .0d", 0),
      ROW("%.0s", "0"),
      ROW("%.0s", "00"),
      ROW("%.s", "0"),
      ROW("%.0p", kNull),
      ROW("%5.0p", kNull),
      ROW("%.0%"),
      ROW("%.0d", 10),
  });
}

TEST(ZuPrintfDifferential, TheZerosOfAPaddedPointerStayInFrontOfItsPrefix) {
  expect_agree({
      ROW("%020p", kAbc),
      ROW("%05p", kNull),
      ROW("%-020p", kAbc),
      ROW("%#020p", kAbc),
      ROW("% 020p", kAbc),
      ROW("%+020p", kAbc),
      ROW("%020.3p", kAbc),
      ROW("%0*p", 3000, kAbc),
  });
}

TEST(ZuPrintfDifferential, TheSpaceFlagWithSharpWithMinusAndWithZero) {
  expect_agree({
      ROW("% #x", 255u),
      ROW("% #x", 0u),
      ROW("% #08x", 255u),
      ROW("% #-8X", 255u),
      ROW("% #010x", 0u),
      ROW("% #.0x", 0u),
      ROW("% #08.3x", 255u),
      ROW("% #-*x", 3000, 255u),
      ROW("% -5d", 37),
      ROW("% -5d", 0),
      ROW("%- 5u", 0u),
      ROW("% -2d", 37),
      ROW("% -*d", 3000, 37),
      ROW("% 05d", 37),
      ROW("% 05d", -37),
      ROW("% 05u", 0u),
      ROW("% 0x", 255u),
      ROW("% +05d", 37),
      ROW("% 0*d", 3000, 37),
      ROW("% 05c", 'a'),
      ROW("% 5s", "ab"),
  });
}

TEST(ZuPrintfDifferential, ACharacterZeroCountsOneByteInAllPadding) {
  expect_agree({
      ROW("%c", 0),
      ROW("%5c", 0),
      ROW("%-5c", 0),
      ROW("%05c", 0),
      ROW("%1c", 0),
      ROW("% 5c", 0),
      ROW("%#5c", 0),
      ROW("%*c", -3, 0),
      ROW("%*c", 4000, 0),
      ROW("%-*c", 4000, 0),
      ROW("%05.0c", '0'),
      ROW("a%cb%3c", 0, 0),
      ROW("%lc", 256L),
  });
}

TEST(ZuPrintfDifferential, PaddedPercentWordsAreConversions) {
  expect_agree({
      ROW("%5%"),
      ROW("%-5%"),
      ROW("%05%"),
      ROW("%*%", 4),
      ROW("%*%", -4),
      ROW("%*%", 0),
      ROW("%*%", 3000),
      ROW("%.0%"),
      ROW("%+ #5%"),
      ROW("%*%%d", 3, 42),
      ROW("%%%5%%%"),
  });
}

TEST(ZuPrintfDifferential, ARefusedWordFetchesNothingAndHandsOnNothing) {
  expect_agree({
      ROW("ab%5", kUnreadable),
      ROW("%5k", kUnreadable),
      ROW("ab%d%5k", 12, kUnreadable),
      ROW("%hlh s", kUnreadable),
      ROW("%ll", kUnreadable),
      ROW("%-08.3", kUnreadable),
      ROW("%1$s", kUnreadable),
      ROW("%*n", 5, kUnreadable),
      ROW("%*5k", 3000, kUnreadable),
      ROW("%.*f", 3, kUnreadable),
      ROW("x%fy", 1.5),
      ROW("%e", kUnreadable),
      ROW("%g", kUnreadable),
  });
}

TEST(ZuPrintfDifferential, FieldsAtAndBeyondTheEdgeOfAnInt) {
  expect_agree({
      ROW("%.*5d", INT_MIN, 7),
      ROW("%*5d", INT_MIN, 7),
      ROW("%*5d", INT_MAX, 7),
      ROW("%44444444444.*5d", 300, 7),
      ROW("%.*d", INT_MIN, 7),
      ROW("%.*s", INT_MIN, "abc"),
      ROW("%.*s", INT_MAX, "abc"),
      ROW("%.*c", INT_MAX, 'A'),
      ROW("%.*p", INT_MAX, kAbc),
      ROW("%*d", INT_MIN, 1),
      ROW("%.*d", INT_MAX, -5),
      ROW("%.2147483647s", "abc"),
      ROW("a%2147483648d", 1),
      ROW("a%4294967301d", 1),
      ROW("%.2147483648d", 1),
      ROW("%.99999999999999999999s", "abc"),
  });
}

TEST(ZuPrintfDifferential, WordsOfSeveralKilobytes) {
  expect_agree({
      ROW("%*d", 5000, 37),
      ROW("%-*d", 5000, -37),
      ROW("%0*d", 5000, -37),
      ROW("%.*d", 4000, -5),
      ROW("%.*d", 4096, 0),
      ROW("%+0*.*ld", 6000, 4000, -5L),
      ROW("%#0*lx", 5000, 0xabcUL),
      ROW("%# 0*x", 5000, 255u),
      ROW("%- *d", 6000, 37),
      ROW("%*s", 6000, kLongText.c_str()),
      ROW("%.*s", 3000, kLongText.c_str()),
      ROW("%-*.*s", 6000, 3000, kLongText.c_str()),
      ROW("%s|%5s|%-5s", kLongText.c_str(), kLongText.c_str(), kLongText.c_str()),
      ROW("%*c%*c", 4096, 'a', -4096, 'b'),
      ROW(kLongLiteral.c_str(), 42),
  });
}

// Formats of one conversion word between two literal words, drawn from the whole language:
// every flag, fields of digits, of a '*' and of a '*' and digits, any length letters, and
// now and then a letter that converts nothing or none at all; star values short, long or
// at the edge of an int, strings short and long.
class LanguageGenerator {
 public:
  explicit LanguageGenerator(unsigned seed) : random_(seed) {}

  Case next() {
    Case c{};
    static constexpr const char *kBefore[] = {"", "<", "ab%%", "x", "%%|"};
    c.format = pick(20) == 0 ? kLongLiteral.substr(0, 3000) : kBefore[pick(5)];
    c.format += '%';
    for (int n = pick(4); n > 0; n--) c.format += "#0- +'"[pick(6)];
    add_field(&c.star_width, &c.width, &c.format);
    if (pick(2) == 0) {
      c.format += '.';
      add_field(&c.star_precision, &c.precision, &c.format);
    }
    bool wide = false;
    for (int n = pick(4) == 0 ? 1 + pick(3) : 0; n > 0; n--) {
      c.format += "hl"[pick(2)];
      wide = wide || c.format.back() == 'l';
    }
    const char letter = pick(12) == 0 ? "efgnk\0"[pick(6)] : "diuxXcsp%"[pick(9)];
    if (letter != '\0') c.format += letter;
    add_value(&c, letter, wide);
    static constexpr const char *kAfter[] = {"", ">", "|%%", "\xff\x01"};
    // Without a letter, what follows must not be taken into the word.
    c.format += letter == '\0' ? kAfter[pick(2)] : kAfter[pick(4)];
    return c;
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  int star_value(bool before_digits) {
    switch (pick(10)) {
      case 0: return 0;
      case 1: return INT_MIN;
      // A star followed by digits makes a field of their digits joined: a long value then
      // goes beyond an int.
      case 2: return before_digits ? INT_MAX : 1000 + pick(4000);
      case 3: return before_digits ? -pick(40) : -1000 - pick(4000);
      default: return pick(61) - 30;
    }
  }

  void add_field(bool *star, int *value, std::string *format) {
    switch (pick(8)) {
      case 0: case 1: break;
      case 2: *format += std::to_string(pick(30)); break;
      case 3: *format += std::to_string(1000 + pick(4000)); break;
      case 4: case 5: *star = true; *value = star_value(false); *format += '*'; break;
      case 6:
        *star = true;
        *value = star_value(true);
        *format += "*" + std::to_string(pick(10));
        break;
      default: *format += pick(2) == 0 ? "2147483648" : "44444444444"; break;
    }
  }

  void add_value(Case *c, char letter, bool wide) {
    static constexpr long kEdges[] = {0, 1, -1, 7, -37, 255, 2147483647, -2147483647 - 1,
                                      9223372036854775807L, -9223372036854775807L - 1};
    static const std::string kLongString = std::string(3000, 's') + "-" + std::string(10, 't');
    static const char *const kStrings[] = {nullptr, "", "a-b", "+x-y", "0", "00", "\x80\xff",
                                           kLongString.c_str(), kSignAtTheEnd.c_str()};
    static constexpr long kCharacters[] = {0, '0', '-', '+', 'A', 255, 321};
    switch (letter) {
      case 'd': case 'i': case 'c':
        c->kind = wide ? Kind::kLong : Kind::kInt;
        c->value = letter == 'c' ? kCharacters[pick(7)] : pick(2) == 0 ? kEdges[pick(10)]
                                                                       : static_cast<long>(random_() >> pick(64));
        break;
      case 'u': case 'x': case 'X':
        c->kind = wide ? Kind::kUnsignedLong : Kind::kUnsigned;
        c->value = pick(2) == 0 ? kEdges[pick(10)] : static_cast<long>(random_() >> pick(64));
        break;
      case 's': c->kind = Kind::kString; c->text = kStrings[pick(9)]; break;
      case 'p':
        c->kind = Kind::kPointer;
        c->value = pick(3) == 0 ? 0 : static_cast<long>(random_() >> pick(64));
        break;
      case '%': c->kind = Kind::kPercent; break;
      // A refused word fetches nothing: what it is given must never be read.
      default: c->kind = Kind::kPointer; c->value = 8; break;
    }
  }

  std::mt19937_64 random_;
};

TEST(ZuPrintfDifferential, AgreesWithTheStagesOnGeneratedWords) {
  LanguageGenerator generator(zu_test::kCasesSeed);
  for (int i = 0; i < 3000; i++) {
    const Case c = generator.next();
    const zu_test::Agreement agreement = [&] {
      zu_test::Agreement made;
      with_arguments(c, [&](const char *format, auto... args) {
        made = zu_test::compare_engines(format, args...);
        return 0;
      });
      return made;
    }();
    ASSERT_EQ(agreement.disagreement, "")
        << "format " << c.format.substr(0, 200) << ", value " << c.value << ", stars "
        << c.width << " " << c.precision;
  }
}

// The stages sent to the caller's function alone give each other destination the outcome
// that the stages sent there make themselves, the file kept by the seam as well as written:
// what lets a caller of very many comparisons send only a sample of them everywhere.
TEST(ZuPrintfDifferential, TheStagesPiecesGiveWhatTheStagesMakeOnEveryDestination) {
  using zu_test::agreement::Engine;
  using zu_test::agreement::Made;
  LanguageGenerator generator(zu_test::kCasesSeed + 1);
  for (int i = 0; i < 1000; i++) {
    const Case c = generator.next();
    const zu_test::Files files = i % 2 == 0 ? zu_test::Files::kWritten : zu_test::Files::kKeptBySeam;
    Made everywhere;
    Made followed;
    with_arguments(c, [&](const char *format, auto... args) {
      const auto made = [&](zu_test::Stages stages, const char *f, ...) {
        va_list ap;
        va_start(ap, f);
        Made result = zu_test::agreement::made_by(Engine::kStages, f, ap, nullptr, files, stages);
        va_end(ap);
        return result;
      };
      everywhere = made(zu_test::Stages::kEveryDestination, format, args...);
      followed = made(zu_test::Stages::kCallerFunctionOnly, format, args...);
      return 0;
    });
    ASSERT_EQ(everywhere.fault, "") << "format " << c.format.substr(0, 200);
    for (const zu_test::agreement::Destination &destination : zu_test::agreement::kDestinations) {
      ASSERT_EQ(followed.*destination.outcome, everywhere.*destination.outcome)
          << destination.name << ", format " << c.format.substr(0, 200) << ", value " << c.value;
    }
  }
}

}  // namespace
