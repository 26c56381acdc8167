// SPDX-License-Identifier: MIT
// Cutting a format into words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heap_recorder.h"
#include "printf_support.h"
#include "zu_printf.h"

using zu_test::heap_copy;
using zu_test::HeapRecorder;

namespace {

// Cuts a format by calling next_word until it gives null, collecting the words and freeing each
// block, which belongs to the caller. Null means either the end of the format or a failed
// allocation; only the cursor tells them apart, as it stays put on failure, so words_of also
// checks that it reached the end. The tests below compare the cuts with a table, then check block
// sizes and cursor moves, and last the length functions that measure a word without allocating.
std::vector<std::string> words_of(const std::string &format) {
  char *copy = heap_copy(format);
  std::vector<std::string> words;
  const char *cursor = copy;
  while (char *word = zu::detail::next_word(&cursor)) {
    words.emplace_back(word);
    free(word);
  }
  EXPECT_EQ(cursor, copy + format.size()) << "the words give back the whole format";
  free(copy);
  return words;
}

TEST(NextWord, CutsFormatsIntoWords) {
  struct Case {
    std::string format;
    std::vector<std::string> words;
  };
  // A conversion word runs through flags, width, precision and length letters in that order and
  // ends with its conversion letter. A byte that fits no later stage is left to start the next
  // word: "%5k" gives "%5" and "k". In a field, digits may follow a star but a star may not follow
  // digits, so "%*5d" is one word while "%5*d" splits before the star.
  const Case cases[] = {
      {"", {}},
      {"abc", {"abc"}},
      {"%d", {"%d"}},
      {"%-08.3lx", {"%-08.3lx"}},
      {"%*.*d", {"%*.*d"}},
      {"%0*.*lu", {"%0*.*lu"}},
      {"%5k", {"%5", "k"}},
      {"%%", {"%%"}},
      {"%%%", {"%%", "%"}},
      {"100%", {"100", "%"}},
      {"%5", {"%5"}},
      {"%hhd", {"%hhd"}},
      {"%lld", {"%lld"}},
      {"%hlh d", {"%hlh", " d"}},
      {"%hhhhllllX", {"%hhhhllllX"}},
      {"%k", {"%", "k"}},
      {"%dd", {"%d", "d"}},
      {"a%%b", {"a", "%%", "b"}},
      {"%+ld%-5u", {"%+ld", "%-5u"}},
      {"%5.3hd", {"%5.3hd"}},
      {"%5.", {"%5."}},
      {"%-", {"%-"}},
      {"%.*", {"%.*"}},
      {"%.h5d", {"%.h", "5d"}},
      {"%'d", {"%'d"}},
      {"%5%", {"%5%"}},
      {"%Lf", {"%", "Lf"}},
      {"%5*d", {"%5", "*d"}},
      {"%**d", {"%*", "*d"}},
      {"%.5.3d", {"%.5", ".3d"}},
      {"%-5-d", {"%-5", "-d"}},
      {"%*5d", {"%*5d"}},
      {"%.*5d", {"%.*5d"}},
      {"%005d", {"%005d"}},
      {"%50d", {"%50d"}},
      {"%e%f%g%n", {"%e", "%f", "%g", "%n"}},
      {"%", {"%"}},
      {"x\xff%\xff", {"x\xff", "%", "\xff"}},
  };
  for (const Case &c : cases) EXPECT_EQ(words_of(c.format), c.words) << '"' << c.format << '"';
}

TEST(NextWord, AllocatesEachWordExactlyAndLeavesTheCursorAtTheEnd) {
  HeapRecorder heap;
  // The words are "ab", "%-08.3lx" and "c", of 2, 8 and 1 bytes: blocks of 3 and 9 with their
  // terminators, and a cursor 11 bytes on at the end.
  const char *format = "ab%-08.3lxc";
  const char *cursor = format;
  char *word = zu::detail::next_word(&cursor);
  EXPECT_STREQ(word, "ab");
  EXPECT_EQ(heap.size_of_block(word), 3u);
  free(word);
  word = zu::detail::next_word(&cursor);
  EXPECT_EQ(heap.size_of_block(word), 9u);
  free(word);
  free(zu::detail::next_word(&cursor));
  EXPECT_EQ(zu::detail::next_word(&cursor), nullptr);
  EXPECT_EQ(cursor, format + 11);
  EXPECT_EQ(heap.live_blocks(), 0);
}

TEST(NextWord, LeavesTheCursorWhenTheWordCannotBeAllocated) {
  HeapRecorder heap;
  const char *format = "%d";
  const char *cursor = format;
  heap.fail_at(1);
  EXPECT_EQ(zu::detail::next_word(&cursor), nullptr);
  EXPECT_EQ(cursor, format);
}

TEST(WordLength, MeasuresFieldsAndStopsAtTheEnd) {
  EXPECT_EQ(zu::detail::word_length(""), 0);
  EXPECT_EQ(zu::detail::word_length("%"), 1);
  EXPECT_EQ(zu::detail::word_length("ab%"), 2);
  // One for '%', six flags, "12", ".", "*34", "hlh" and 'd' add up to 17; the text after the
  // letter is not counted.
  EXPECT_EQ(zu::detail::word_length("%#0- +'12.*34hlhd tail"), 17);
  EXPECT_EQ(zu::detail::width_precision(""), 0);
  EXPECT_EQ(zu::detail::width_precision("*"), 1);
  // The star and the digits after it count; the second star ends the field.
  EXPECT_EQ(zu::detail::width_precision("*12*"), 3);
  EXPECT_EQ(zu::detail::width_precision("123.4"), 3);
  EXPECT_EQ(zu::detail::width_precision("a"), 0);
}

// A run of text is measured a byte at a time up to some length and by the C library
// beyond: every length on both sides, ended by a '%' or by the terminator, in a block of
// its own size, so that a read past its end is caught under the sanitizers and valgrind.
TEST(WordLength, MeasuresRunsOfTextOfEveryLength) {
  // Starts at 1 because an empty run before "%d" would measure the conversion instead of text.
  for (size_t length = 1; length <= 80; length++) {
    const std::string run(length, 'r');
    for (const std::string &format : {run, run + "%d", run + "%%x"}) {
      char *copy = heap_copy(format);
      EXPECT_EQ(zu::detail::word_length(copy), static_cast<int>(length)) << format;
      free(copy);
    }
  }
}

}  // namespace
