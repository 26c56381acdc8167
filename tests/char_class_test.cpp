// SPDX-License-Identifier: MIT
// The engine's class tables answer for every byte as zu_strchr's search of the class
// string does, NUL in no class.
#include <gtest/gtest.h>

#include "zu_printf.h"

namespace {

struct Class {
  zu::detail::ByteClass table;
  const char *chars;
};

TEST(CharClass, EveryByteAsTheSearchOfItsString) {
  for (const Class &c :
       {Class{zu::detail::kFlagChars, "#0- +'"}, Class{zu::detail::kDigitChars, "0123456789"},
        Class{zu::detail::kLengthLetters, "hl"}, Class{zu::detail::kConversionLetters, "diuxXcspefgn%"},
        Class{zu::detail::kHeadChars, "#0- +'0123456789.*"},
        Class{zu::detail::kPlainLetters, "diuxXcsp"},
        Class{zu::detail::kPlainIntLetters, "di"}}) {
    for (int b = 0; b < 256; b++) {
      const char byte = static_cast<char>(b);
      const bool searched = byte != '\0' && zu_strchr(c.chars, byte) != nullptr;
      EXPECT_EQ(zu::detail::in_class(byte, c.table), searched) << c.chars << ", byte " << b;
    }
  }
}

}  // namespace
