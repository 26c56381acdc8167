// SPDX-License-Identifier: MIT
// Star expansion and raw prints.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdarg.h>

#include <string>

#include "heap_recorder.h"
#include "printf_support.h"
#include "zu_printf.h"

using zu_test::HeapRecorder;

namespace {

// The raw print of a conversion of type, with *head expanded; null when it fails.
char *convert(char **head, const char *type, ...) {
  // The list goes to zu_convert by address, so the stars and then the value are fetched from one
  // list, in the order the caller passed them.
  va_list ap;
  va_start(ap, type);
  char *print = zu::detail::zu_convert(&ap, type, head);
  va_end(ap);
  return print;
}

TEST(ZuConvert, ExpandsStarsInHeadOrder) {
  struct Case {
    const char *before;
    int first, second;
    const char *after;
  };
  // Each number replaces its star as plain text and nothing is tidied: "%*5" with 3 joins the
  // digits to "%35", and "%0*" with -12 keeps the minus sign after the zero. In rows with one
  // star, second is passed but not read.
  const Case cases[] = {
      {"%*", 5, 0, "%5"},       {"%*", -5, 0, "%-5"},       {"%*.*", 6, 3, "%6.3"},
      {"%-*.*", 10, 4, "%-10.4"}, {"%.*", -3, 0, "%.-3"},    {"%*5", 3, 0, "%35"},
      {"%*5", -3, 0, "%-35"},   {"%0*", -12, 0, "%0-12"},   {"%*.*3", 5, 2, "%5.23"},
      {"%*", INT_MIN, 0, "%-2147483648"},
  };
  for (const Case &c : cases) {
    // Started before zu_strdup, so that the first head is among the recorded blocks.
    HeapRecorder heap;
    // The head must be a heap block: zu_convert frees it and stores a new one in its place when it
    // expands a star.
    char *head = zu_strdup(c.before);
    // The type '%' converts without fetching, so only the stars take arguments.
    char *print = convert(&head, "%", c.first, c.second);
    ASSERT_NE(print, nullptr);
    EXPECT_STREQ(head, c.after) << c.before;
    EXPECT_EQ(heap.size_of_block(head), zu_strlen(c.after) + 1) << "exact block";
    // The two are the print and the final head; for "%*.*" the head between the two expansions is
    // gone as well.
    EXPECT_EQ(heap.live_blocks(), 2) << "the old heads are freed";
    free(print);
    free(head);
  }
}

TEST(ZuConvert, FetchesAStarEvenWhenTheTypeConvertsNothing) {
  char *head = zu_strdup("%*");
  // The 7 is already written into the head when the type is found to convert nothing, and the head
  // still belongs to the caller.
  EXPECT_EQ(convert(&head, "n", 7), nullptr);
  EXPECT_STREQ(head, "%7");
  free(head);
}

// Whether the conversion of type with the value after it makes expected, from the head "%".
testing::AssertionResult converts_to(const char *expected, const char *type, ...) {
  va_list ap;
  va_start(ap, type);
  char *head = zu_strdup("%");
  char *print = zu::detail::zu_convert(&ap, type, &head);
  va_end(ap);
  const bool printed = print != nullptr;
  // Copied before the print is freed, because the messages below still need the text.
  const std::string made = printed ? print : "(no print)";
  free(print);
  free(head);
  if (printed && made == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << type << " made '" << made << "', not '" << expected << "'";
}

TEST(ZuConvert, MakesTheRawPrintOfEachConversion) {
  EXPECT_TRUE(converts_to("0", "d", 0));
  EXPECT_TRUE(converts_to("-7", "i", -7));
  EXPECT_TRUE(converts_to("-2147483648", "d", INT_MIN));
  EXPECT_TRUE(converts_to("-9223372036854775808", "ld", LONG_MIN));
  EXPECT_TRUE(converts_to("-9223372036854775808", "lli", LONG_MIN));
  // The h does not narrow the value: as a short, 70000 would come out as 4464.
  EXPECT_TRUE(converts_to("70000", "hd", 70000));
  EXPECT_TRUE(converts_to("4294967295", "u", -1));
  EXPECT_TRUE(converts_to("18446744073709551615", "lu", -1L));
  EXPECT_TRUE(converts_to("ff", "x", 255));
  EXPECT_TRUE(converts_to("FF", "X", 255));
  EXPECT_TRUE(converts_to("0", "x", 0));
  EXPECT_TRUE(converts_to("ffffffff", "x", -1));
  EXPECT_TRUE(converts_to("ffffffffffffffff", "lx", -1L));
  // With h and l mixed, the l decides: the whole long is read, which gives 16 digits.
  EXPECT_TRUE(converts_to("FFFFFFFFFFFFFFFF", "hhllX", -1L));
  // The raw print of a pointer is its bare hex digits; no "0x" is added at this stage.
  EXPECT_TRUE(converts_to("0", "p", static_cast<void *>(nullptr)));
  EXPECT_TRUE(converts_to("abc123", "p", reinterpret_cast<void *>(0xabc123)));
  EXPECT_TRUE(converts_to("A", "c", 65));
  // 321 is 256 + 65, and only the low byte is kept, which is 'A'. The long in the next row ends in
  // 0x41, again 65.
  EXPECT_TRUE(converts_to("A", "c", 321));
  EXPECT_TRUE(converts_to("A", "lc", 0x7fffffff00000041L));
  // The NUL character is the print's first byte, so read as a C string the print is empty.
  EXPECT_TRUE(converts_to("", "c", 0));
  EXPECT_TRUE(converts_to("hi", "s", "hi"));
  EXPECT_TRUE(converts_to("hi", "ls", "hi"));
  EXPECT_TRUE(converts_to("(null)", "s", static_cast<char *>(nullptr)));
  EXPECT_TRUE(converts_to("%", "%", 0));
}

TEST(ZuConvert, FailsForTypesThatConvertNothing) {
  // The last three have no conversion letter at all: an empty type, and length letters with
  // nothing after them.
  for (const char *type : {"f", "e", "g", "n", "", "h", "hl"}) {
    HeapRecorder heap;
    char *head = zu_strdup("%");
    EXPECT_EQ(convert(&head, type, 1), nullptr) << type;
    free(head);
    EXPECT_EQ(heap.live_blocks(), 0);
  }
}

TEST(ZuConvert, KeepsTheCurrentHeadWhenAStarCannotBeExpanded) {
  // An expansion makes two blocks, the number's text and the new head: 3 and 4 are the
  // second star's.
  for (int failing : {3, 4}) {
    HeapRecorder heap;
    char *head = zu_strdup("%*.*");
    char *first_head = head;
    // The count starts at this call, so the block zu_strdup has just made is not part of it.
    heap.fail_at(failing);
    EXPECT_EQ(convert(&head, "d", 5, 3, 1), nullptr);
    // first_head is only compared, never read: its block was freed when the first star was
    // expanded.
    EXPECT_NE(head, first_head) << "the first star was expanded";
    // The 5 has replaced the first star and the second is untouched, so the caller holds one valid
    // head to free.
    EXPECT_STREQ(head, "%5.*");
    free(head);
    EXPECT_EQ(heap.live_blocks(), 0) << "failing at " << failing;
  }
}

TEST(ZuConvert, FreesEveryBlockItMadeWhenAConversionFails) {
  const auto fails_cleanly = [](const char *type, auto value) {
    // Not every conversion need make two blocks. When the chosen allocation is never reached the
    // print may succeed, so null is demanded only if a failure was injected.
    for (int failing = 1; failing <= 2; failing++) {
      HeapRecorder heap;
      char *head = zu_strdup("%");
      heap.fail_at(failing);
      char *print = convert(&head, type, value);
      if (heap.failure_injected()) {
        EXPECT_EQ(print, nullptr) << type;
      }
      free(print);
      free(head);
      EXPECT_EQ(heap.live_blocks(), 0) << type << " failing at " << failing;
    }
  };
  for (const char *type : {"d", "c", "u", "x", "X"}) fails_cleanly(type, 255);
  // These two fetch a pointer, so they get a string: an int would not match the type read from the
  // list.
  for (const char *type : {"p", "s"}) fails_cleanly(type, "abc");
}

}  // namespace
