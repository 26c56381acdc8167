// SPDX-License-Identifier: MIT
// The block that zu_asprintf grows: its first room is 64 bytes, a word longer than the
// room left gets a block of at least the size it needs, and a result whose block has
// ended up of its exact size is terminated in that block.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "heap_recorder.h"
#include "libzu.h"
#include "unchecked_formats.h"

using zu_test::HeapRecorder;

namespace {

// Frees a few blocks of this size filled with '#', so that the next blocks of the size
// come back holding them rather than fresh zero bytes: a terminator that is never stored
// then shows.
void leave_dirty_blocks(size_t size) {
  void *blocks[8];
  for (void *&block : blocks) {
    block = malloc(size);
    if (block != nullptr) memset(block, '#', size);
  }
  for (void *block : blocks) free(block);
}

// format with word in place of each "%s".
std::string with_words(const char *format, const std::string &word) {
  std::string text;
  for (const char *c = format; *c != '\0'; c++) {
    if (c[0] == '%' && c[1] == 's') {
      text += word;
      c++;
    } else {
      text += *c;
    }
  }
  return text;
}

TEST(ZuAsprintfBlock, HoldsAWordOfAnyLengthTerminated) {
  for (const size_t length : {1, 62, 63, 64, 65, 100, 127, 128, 129, 1000}) {
    for (const char *format : {"%s", "x%s", "%sx%s"}) {
      const std::string word(length, 'w');
      const std::string expected = with_words(format, word);
      leave_dirty_blocks(expected.size() + 1);
      HeapRecorder heap;
      char *text = nullptr;
      const int result = zu_asprintf(&text, format, word.c_str(), word.c_str());
      ASSERT_EQ(result, static_cast<int>(expected.size())) << format << ", " << length;
      EXPECT_EQ(heap.size_of_block(text), expected.size() + 1) << format << ", " << length;
      EXPECT_EQ(std::string(text, expected.size() + 1), expected + '\0')
          << format << ", " << length;
      EXPECT_EQ(heap.live_blocks(), 1);
      free(text);
    }
  }
}

}  // namespace
