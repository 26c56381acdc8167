// SPDX-License-Identifier: MIT
// Telling literal words from conversion words, and splitting heads from types.
#include <gtest/gtest.h>

#include <string>

#include "heap_recorder.h"
#include "printf_support.h"
#include "zu_printf.h"

using zu_test::heap_copy;
using zu_test::HeapRecorder;

namespace {

TEST(Specifier, LeavesLiteralWordsAndEditsPercentPercent) {
  struct Case {
    const char *word, *after;
  };
  // Null means there is no conversion to split off; "%%" also returns null, but its buffer is
  // shortened in place to "%", so each word needs a writable copy.
  for (const Case &c : {Case{"abc", "abc"}, Case{"%", "%"}, Case{"%%", "%"}, Case{" %d", " %d"}}) {
    char *word = heap_copy(c.word);
    EXPECT_EQ(zu::detail::specifier(word), nullptr) << c.word;
    EXPECT_STREQ(word, c.after);
    free(word);
  }
}

TEST(Specifier, CutsAConversionWordIntoHeadAndType) {
  struct Case {
    std::string word, head, type;
  };
  // The head takes flags, digits, stars and the dot, and the type is everything after: "%hlh"
  // splits into "%" and "hlh". With nothing left, as in "%5", the type is an empty string in a
  // one-byte block, not null.
  const Case cases[] = {
      {"%-08.3lx", "%-08.3", "lx"}, {"%*.*d", "%*.*", "d"}, {"%5%", "%5", "%"},
      {"%hlh", "%", "hlh"},         {"%5", "%5", ""},       {"%#0- +'9.*s", "%#0- +'9.*", "s"},
      {"%5.", "%5.", ""},           {"%d", "%", "d"},
  };
  for (const Case &c : cases) {
    HeapRecorder heap;
    char *word = heap_copy(c.word);
    char *type = zu::detail::specifier(word);
    ASSERT_NE(type, nullptr) << c.word;
    EXPECT_EQ(type, c.type) << c.word;
    EXPECT_EQ(heap.size_of_block(type), c.type.size() + 1);
    EXPECT_EQ(word, c.head) << c.word;
    // The head is followed by NUL bytes to the end of the word's block.
    EXPECT_EQ(std::string(word, c.word.size()), c.head + std::string(c.type.size(), '\0'));
    free(type);
    free(word);
  }
}

TEST(Specifier, LeavesTheWordWholeWhenTheTypeCannotBeAllocated) {
  HeapRecorder heap;
  char *word = zu_strdup("%5d");
  // Armed only after the word is copied, so the allocation that fails is the one for the type.
  heap.fail_at(1);
  // A failed allocation returns null just as a literal word does; the uncut "%5d" still belongs to
  // the caller.
  EXPECT_EQ(zu::detail::specifier(word), nullptr);
  EXPECT_STREQ(word, "%5d");
  free(word);
}

}  // namespace
