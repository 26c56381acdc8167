// SPDX-License-Identifier: MIT
// next_word over arbitrary bytes: each word is cut where a model of the word grammar says,
// the words rejoin to the format, each is cut again as a whole word when it stands alone,
// and specifier splits a conversion word into a head and a type that rejoin to it.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fuzz_support.h"
#include "zu_printf.h"

namespace {

using zu_fuzz::heap_copy;
using zu_fuzz::require;

// The length of the word at the front of text, by the grammar: a run of text up to the
// next '%'; or '%', flag characters, a width field, a '.' and a precision field, length
// letters and one conversion letter, each part optional and taken greedily in this order.
size_t model_word_length(const std::string &text) {
  if (text.empty()) return 0;
  if (text[0] != '%')
    return text.find('%', 1) == std::string::npos ? text.size() : text.find('%', 1);
  size_t i = 1;
  const auto run = [&](const std::string &chars) {
    while (i < text.size() && chars.find(text[i]) != std::string::npos) i++;
  };
  const auto field = [&] {
    if (i < text.size() && text[i] == '*') i++;
    run("0123456789");
  };
  run("#0- +'");
  field();
  if (i < text.size() && text[i] == '.') {
    i++;
    field();
  }
  run("hl");
  if (i < text.size() && std::string("diuxXcspefgn%").find(text[i]) != std::string::npos) i++;
  return i;
}

void check_word(const std::string &word) {
  require(!word.empty(), "empty word", {{"word", word}});
  // A word stands on its own: the words of a format do not depend on what follows them.
  char *alone = heap_copy(word);
  require(zu::detail::word_length(alone) == static_cast<int>(word.size()), "cut differently alone",
          {{"word", word}});
  if (word[0] != '%') {
    require(word.find('%') == std::string::npos, "'%' inside a run of text", {{"word", word}});
  } else {
    // The only other '%' a '%' word may hold is its conversion letter.
    const size_t other = word.find('%', 1);
    require(other == std::string::npos || other == word.size() - 1, "'%' inside a word",
            {{"word", word}});
    char *type = zu::detail::specifier(alone);
    if (type != nullptr) {
      require(std::string(alone) + type == word, "head and type do not rejoin", {{"word", word}});
      free(type);
    }
  }
  free(alone);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  char *format = heap_copy({reinterpret_cast<const char *>(data), size});
  const std::string original = format;
  std::string rejoined;
  size_t words = 0;
  const char *cursor = format;
  while (char *word = zu::detail::next_word(&cursor)) {
    const std::string text = word;
    free(word);
    require(cursor == format + rejoined.size() + text.size(), "cursor not past the word",
            {{"word", text}});
    require(text.size() == model_word_length(original.substr(rejoined.size())),
            "cut where the grammar does not end the word", {{"word", text}});
    rejoined += text;
    require(++words <= original.size(), "more words than bytes", {{"word", text}});
    check_word(text);
  }
  require(rejoined == original, "words do not rejoin to the format", {{"word", rejoined}});
  require(*cursor == '\0', "stopped before the end", {{"word", rejoined}});
  free(format);
  return 0;
}
