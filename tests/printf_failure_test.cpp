// SPDX-License-Identifier: MIT
// zu_printf under allocation failure, and the heap it holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "heap_checks.h"
#include "printf_support.h"
#include "unchecked_formats.h"

namespace {

using zu_test::print_with;
using zu_test::Texts;

struct Call {
  const char *name;
  std::function<int(Texts)> run;
};

// Between them, every stage that allocates: words, types, stars, each conversion, the
// zero extension, the padding, every prefix and the space. Their words are short: in the
// call's region they make no heap call.
const Call kShortCalls[] = {
    {"literals and percent", [](Texts t) { return print_with(t, "ab%%cd%5%ef"); }},
    {"signed", [](Texts t) { return print_with(t, "<%+08.3ld|% 05d|%- 5i>", -37L, 0, 12); }},
    {"stars", [](Texts t) { return print_with(t, "[%*.*d|%-*s]", 7, 5, 37, -6, "ab"); }},
    {"hex", [](Texts t) { return print_with(t, "%#010x %# 08X %#-8lx", 255u, 255u, 1ul); }},
    {"pointer", [](Texts t) { return print_with(t, "p=%020p q=%p", reinterpret_cast<void *>(0xabc),
                                                static_cast<void *>(nullptr)); }},
    {"char and string", [](Texts t) { return print_with(t, "%5c|%-3c|%.2s|%05s|%s", 0, 'A', "xyz",
                                                        "a-b", static_cast<char *>(nullptr)); }},
    {"unsigned", [](Texts t) { return print_with(t, "%u % u %lu", 7u, 0u, 18446744073709551615ul); }},
};

// Words whose texts outgrow the region: their long texts go to the heap, also with the
// region in use.
constexpr int kBeyond = 2049;
const std::string kLongString(kBeyond, 's');
const Call kLongCalls[] = {
    {"long padding", [](Texts t) { return print_with(t, "a%+*d|%-*s|", kBeyond, 37, kBeyond, "ab"); }},
    {"long precision", [](Texts t) { return print_with(t, "b%# 0.*x|%.*d", kBeyond, 255u, kBeyond, -5); }},
    {"long string", [](Texts t) { return print_with(t, "c%.*s|% *p", kBeyond, kLongString.c_str(), kBeyond,
                                                    reinterpret_cast<void *>(0xabc)); }},
};

// The words before the failing one are written whole, nothing of it or after it.
void fail_each_allocation(const Call &call, Texts texts) {
  SCOPED_TRACE(testing::Message() << call.name << ", " << zu_test::name_of(texts));
  const auto run = [&] { return call.run(texts); };
  const zu_test::CleanRun clean = zu_test::run_clean(run);
  ASSERT_EQ(clean.result, static_cast<int>(clean.bytes.size()));
  EXPECT_EQ(clean.live_blocks, 0);
  zu_test::fail_each_allocation_in_turn(clean.allocations(), run,
                                        [&](int failing, const zu_test::Written &written) {
                                          EXPECT_EQ(written.bytes, clean.bytes_before(failing));
                                        });
}

TEST(ZuPrintfAllocationFailure, EndsTheCallAtTheFailingWordAndLeavesNothing) {
  for (const Call &call : kShortCalls) fail_each_allocation(call, Texts::kHeapOnly);
  for (const Call &call : kLongCalls) {
    for (Texts texts : zu_test::kBothTexts) fail_each_allocation(call, texts);
  }
}

// Every text of a word is given back before the next is cut: the peak is that of one word.
TEST(ZuPrintfMemory, PeakHeapDoesNotGrowWithTheNumberOfWords) {
  for (Texts texts : zu_test::kBothTexts) {
    for (const char *word : {"ab%-8.3%", "%#012%|"}) {
      zu_test::expect_flat_peak(word, [&](const char *format, int words) {
        const zu_test::Printed printed = zu_test::print_on(texts, format);
        EXPECT_EQ(printed.result, static_cast<int>(printed.bytes.size()));
        EXPECT_GE(printed.bytes.size(), static_cast<size_t>(words) * 2);
      });
    }
  }
}

}  // namespace
