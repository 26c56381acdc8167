// SPDX-License-Identifier: MIT
// The precision and width stages, and the prefix stages on their own.
#include <gtest/gtest.h>

#include <string>

#include "heap_recorder.h"
#include "printf_support.h"
#include "zu_printf.h"

using zu_test::heap_copy;
using zu_test::HeapRecorder;

namespace {

TEST(ZuPrecision, CutsStringsExtendsNumbersAndVoidsZeroFlags) {
  struct Case {
    const char *head, *print, *type, *print_after, *head_after;
  };
  // The precision counts digits without the sign, so "-37" at 5 becomes "-00037". A negative
  // precision cuts a string to nothing but leaves a number alone. Where a precision is given with
  // a number, each 0 flag in the head becomes '/', so that the width stage pads with spaces; the 0
  // inside the width 10 stays, and so does the flag in "%05", which has no precision.
  const Case cases[] = {
      {"%.3", "abcdef", "s", "abc", "%.3"},       {"%.10", "abc", "s", "abc", "%.10"},
      {"%.0", "abc", "s", "", "%.0"},             {"%.-1", "abc", "s", "", "%.-1"},
      {"%.0", "0", "d", "", "%.0"},               {"%.", "0", "u", "", "%."},
      {"%.0", "0", "c", "", "%.0"},               {"%.0", "0", "p", "", "%.0"},
      {"%.0", "0", "s", "", "%.0"},               {"%.0", "-5", "d", "-5", "%.0"},
      {"%.5", "-37", "d", "-00037", "%.5"},       {"%.2", "-37", "d", "-37", "%.2"},
      {"%.3", "-37", "d", "-037", "%.3"},         {"%.5", "37", "x", "00037", "%.5"},
      {"%.4", "ff", "X", "00ff", "%.4"},          {"%.-3", "37", "d", "37", "%.-3"},
      {"%.3", "A", "c", "A", "%.3"},              {"%.3", "abc123", "p", "abc123", "%.3"},
      {"%0-08.3", "37", "d", "037", "%/-/8.3"},   {"%10.3", "37", "d", "037", "%10.3"},
      {"%0.3", "5", "d", "005", "%/.3"},          {"%5", "37", "d", "37", "%5"},
      {"%05", "37", "d", "37", "%05"},            {"%#0 +'0.1", "7", "d", "7", "%#/ +'/.1"},
  };
  for (const Case &c : cases) {
    HeapRecorder heap;
    // The head has to be a writable copy, since the stage overwrites its zero flags in place.
    char *head = heap_copy(c.head);
    // The stage takes over the print block, so only what it returns is freed here. The count of
    // live blocks at the end shows whether the block passed in was lost.
    char *print = zu::detail::zu_precision(head, heap_copy(c.print), c.type);
    ASSERT_NE(print, nullptr);
    EXPECT_STREQ(print, c.print_after) << c.head << " " << c.print << " " << c.type;
    EXPECT_STREQ(head, c.head_after) << c.head << " " << c.print << " " << c.type;
    free(print);
    free(head);
    EXPECT_EQ(heap.live_blocks(), 0);
  }
}

TEST(PrecisionInt, ExtendsIntoAnExactBlock) {
  HeapRecorder heap;
  char *print = zu::detail::precision_int(zu_strdup("-37"), 5);
  EXPECT_STREQ(print, "-00037");
  // One sign, five digits and the terminator make 7 bytes.
  EXPECT_EQ(heap.size_of_block(print), 7u);
  free(print);
}

TEST(ZuWidth, PadsAndSetsSize) {
  struct Case {
    const char *head, *print, *type;
    std::string text;
  };
  // Zero padding moves a minus or plus to the front even from inside the text: "a-b" at width 5 is
  // padded to "00a-b", then the minus trades places with the first zero, giving "-0a0b". The 0x of
  // "00000xff" stays where it is; zu_sharp_again deals with that form. An empty print with type c
  // stands for the NUL character, which counts as one byte of the width.
  const Case cases[] = {
      {"%5", "37", "d", "   37"},
      {"%-5", "37", "d", "37   "},
      {"%05", "-37", "d", "-0037"},
      {"%05", "+37", "d", "+0037"},
      {"%-05", "37", "d", "37   "},
      {"%0-5", "-7", "d", "-7   "},
      {"%10", "37", "d", "        37"},
      {"%/5.3", "037", "d", "  037"},
      {"%3", "12345", "d", "12345"},
      {"%0", "37", "d", "37"},
      {"%.3", "037", "d", "037"},
      {"%5.-3", "37", "d", "   37"},
      {"%5", "", "c", std::string("    \0", 5)},
      {"%-5", "", "c", std::string("\0    ", 5)},
      {"%05", "", "c", std::string("0000\0", 5)},
      {"%", "", "c", std::string("\0", 1)},
      {"%1", "", "c", std::string("\0", 1)},
      {"%5", "", "s", "     "},
      {"%05", "a-b", "s", "-0a0b"},
      {"%05", "-", "c", "-0000"},
      {"%#08", "0xff", "x", "00000xff"},
  };
  for (const Case &c : cases) {
    HeapRecorder heap;
    char *head = heap_copy(c.head);
    // No row expects -99, so a stage that leaves the size unset is noticed.
    int size = -99;
    char *text = zu::detail::zu_width(head, heap_copy(c.print), &size, c.type);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(size, static_cast<int>(c.text.size())) << c.head << " '" << c.print << "'";
    // The text is read by its size because a NUL character may stand in the middle of it.
    EXPECT_EQ(std::string(text, static_cast<size_t>(size)), c.text) << c.head << " " << c.print;
    EXPECT_STREQ(head, c.head) << "the head is made whole again";
    // Only padded rows have a new block to measure. The + 1 leaves out "%" and "%1" with type c,
    // where the text is a lone NUL and its size 1 is not above 0 + 1.
    if (c.text.size() > zu_strlen(c.print) + 1) {
      EXPECT_EQ(heap.size_of_block(text), c.text.size() + 1) << "width + 1 bytes";
    }
    free(text);
    free(head);
    EXPECT_EQ(heap.live_blocks(), 0);
  }
}

TEST(PrefixStages, AddSignsAndPrefixesOnlyWhereTheyApply) {
  struct Case {
    char *(*stage)(const char *, char *, const char *);
    const char *head, *print, *type, *after;
  };
  // The sign goes only to d and i without a minus, even when the print is empty. The case of the
  // last type letter picks 0x or 0X, as in "lX". zu_sharp_again works on text already padded with
  // zeros: in "00000xff" the x at index 5 trades places with the zero at index 1, giving
  // "0x0000ff" at the same length.
  const Case cases[] = {
      {zu::detail::zu_plus, "%+", "5", "d", "+5"},     {zu::detail::zu_plus, "%+", "-5", "i", "-5"},
      {zu::detail::zu_plus, "%+", "", "d", "+"},       {zu::detail::zu_plus, "%+", "7", "u", "7"},
      {zu::detail::zu_plus, "%", "5", "d", "5"},       {zu::detail::zu_sharp, "%#", "ff", "x", "0xff"},
      {zu::detail::zu_sharp, "%#", "FF", "lX", "0XFF"}, {zu::detail::zu_sharp, "%#", "", "x", "0x"},
      {zu::detail::zu_sharp, "%#", "37", "d", "37"},   {zu::detail::zu_sharp, "%#", "1234", "p", "1234"},
      {zu::detail::zu_sharp_again, "%#0", "00000xff", "x", "0x0000ff"},
      {zu::detail::zu_sharp_again, "%#0", "00000000X0", "X", "0X00000000"},
      {zu::detail::zu_sharp_again, "%0", "00000xff", "x", "00000xff"},
      {zu::detail::zu_sharp_again, "%#", "0xff", "x", "0xff"},
  };
  for (const Case &c : cases) {
    char *print = c.stage(c.head, zu_strdup(c.print), c.type);
    EXPECT_STREQ(print, c.after) << c.head << " " << c.print << " " << c.type;
    free(print);
  }
}

TEST(ZuSpace, PutsASpaceWhereASignWouldStand) {
  struct Case {
    const char *head, *text, *type;
    std::string written;
  };
  // The space takes the place of padding where there is some: a leading zero in "00037", a
  // trailing space in "37   ", or a zero after the prefix, as "0x0000ff" becomes " 0x000ff". Zeros
  // that come from a precision are digits and stay, so "005" grows to " 005". Text that already
  // starts with a space or a sign is left as it is, and so is type c.
  const Case cases[] = {
      {"% ", "5", "d", " 5"},           {"% ", "0", "d", " 0"},
      {"% 5", "    5", "d", "    5"},   {"% 05", "00037", "d", " 0037"},
      {"%- 5", "37   ", "d", " 37  "},  {"% .3", "005", "d", " 005"},
      {"% .0", "", "d", " "},           {"% ", "-5", "d", "-5"},
      {"% ", "+5", "d", "+5"},          {"% ", "ff", "x", " ff"},
      {"% ", "A", "c", "A"},            {"% 2", "37", "d", " 37"},
      {"%- 5", "0    ", "d", " 0   "},  {"%- .0", "", "d", " "},
      {"%- 5", "0    ", "u", " 0   "},  {"%- 2", "37", "d", " 37"},
      {"%# ", "0xff", "x", " 0xff"},    {"%# 0", "0x0000ff", "x", " 0x000ff"},
      {"%#- 8", "0xff    ", "x", " 0xff   "}, {"%# 8", "    0xff", "x", "    0xff"},
      {"%# .5", "0x000ff", "X", " 0x000ff"},  {"%# 0", "0x00", "x", " 0x0"},
  };
  for (const Case &c : cases) {
    // The size goes both ways: the stage is given the length of the text and leaves the length
    // after its change.
    int size = static_cast<int>(zu_strlen(c.text));
    char *text = zu::detail::zu_space(c.head, zu_strdup(c.text), c.type, &size);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text, static_cast<size_t>(size)), c.written)
        << c.head << " '" << c.text << "' " << c.type;
    free(text);
  }
}

TEST(Stages, FailCleanlyWhenTheirAllocationFails) {
  HeapRecorder heap;
  char head[] = "%0-8.5";
  // The first allocation is the zu_strdup in the argument list, so the second is the stage's own.
  // Precision 5 and width 8 both exceed the two digits, which forces each stage to allocate.
  heap.fail_at(2);
  EXPECT_EQ(zu::detail::zu_precision(head, zu_strdup("37"), "d"), nullptr);
  heap.fail_at(2);
  int size = 0;
  EXPECT_EQ(zu::detail::zu_width(head, zu_strdup("37"), &size, "d"), nullptr);
  using Stage = char *(*)(const char *, char *, const char *) noexcept;
  const Stage prefix_stages[] = {zu::detail::zu_plus, zu::detail::zu_sharp};
  for (Stage stage : prefix_stages) {
    heap.fail_at(2);  // the joined text, the one block a prefix makes
    // One head and type serve both stages: zu_plus finds its + and the d, zu_sharp its # and the
    // final x.
    EXPECT_EQ(stage("%+#", zu_strdup("37"), "dx"), nullptr);
  }
  heap.fail_at(2);
  // The size must match the two characters of "37" before the call.
  size = 2;
  EXPECT_EQ(zu::detail::zu_space("% ", zu_strdup("37"), "d", &size), nullptr);
  // Each failed stage has to free the print it was handed, since the test gets only a null pointer
  // back.
  EXPECT_EQ(heap.live_blocks(), 0);
}

}  // namespace
