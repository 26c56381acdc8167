// SPDX-License-Identifier: MIT
// zu_printf against the C library's snprintf on generated formats, within the part of
// the format language where the two are meant to agree (printf_cases.h names what is
// left out).
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "printf_cases.h"
#include "printf_support.h"
#include "unchecked_formats.h"

namespace {

using zu_test::Case;
using zu_test::Generator;
using zu_test::with_arguments;

TEST(ZuPrintfDifferential, AgreesWithSnprintfOnTheSharedLanguage) {
  Generator generator(20261223);
  for (int i = 0; i < 40000; i++) {
    const Case c = generator.next();
    char expected[512];
    const int expected_length = with_arguments(c, [&](const char *format, auto... args) {
      return snprintf(expected, sizeof expected, format, args...);
    });
    ASSERT_GE(expected_length, 0);
    ASSERT_LT(expected_length, static_cast<int>(sizeof expected));
    const std::string want(expected, static_cast<size_t>(expected_length));
    // With the call's region, and with every text on the heap.
    for (zu_test::Texts texts : zu_test::kBothTexts) {
      zu_test::Printed printed{};
      with_arguments(c, [&](const char *format, auto... args) {
        printed = zu_test::print_on(texts, format, args...);
        return printed.result;
      });
      ASSERT_EQ(printed.bytes, want) << "format " << c.format << ", value " << c.value << ", "
                                     << zu_test::name_of(texts);
      ASSERT_EQ(printed.result, expected_length) << c.format;
    }
  }
}

}  // namespace
