// SPDX-License-Identifier: MIT
// next_word over arbitrary bytes: each word is cut where a model of the word grammar says,
// the words rejoin to the format, each is cut again as a whole word when it stands alone,
// and specifier splits a conversion word into a head and a type that rejoin to it.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "zu_printf.h"

namespace {

void require(bool holds, const char *what, const std::string &word) {
  if (holds) return;
  fprintf(stderr, "%s: word '%s'\n", what, word.c_str());
  abort();
}

// Each piece in a block of its exact size, so that a read beyond the terminator is caught.
char *heap_copy(const char *text, size_t length) {
  auto *copy = static_cast<char *>(malloc(length + 1));
  memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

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
  require(!word.empty(), "empty word", word);
  // A word stands on its own: the words of a format do not depend on what follows them.
  char *alone = heap_copy(word.data(), word.size());
  require(zu::word_length(alone) == static_cast<int>(word.size()), "cut differently alone", word);
  if (word[0] != '%') {
    require(word.find('%') == std::string::npos, "'%' inside a run of text", word);
  } else {
    // The only other '%' a '%' word may hold is its conversion letter.
    const size_t other = word.find('%', 1);
    require(other == std::string::npos || other == word.size() - 1, "'%' inside a word", word);
    char *type = zu::specifier(alone);
    if (type != nullptr) {
      require(std::string(alone) + type == word, "head and type do not rejoin", word);
      free(type);
    }
  }
  free(alone);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  char *format = heap_copy(reinterpret_cast<const char *>(data), size);
  const std::string original = format;
  std::string rejoined;
  size_t words = 0;
  const char *cursor = format;
  while (char *word = zu::next_word(&cursor)) {
    const std::string text = word;
    free(word);
    require(cursor == format + rejoined.size() + text.size(), "cursor not past the word", text);
    require(text.size() == model_word_length(original.substr(rejoined.size())),
            "cut where the grammar does not end the word", text);
    rejoined += text;
    require(++words <= original.size(), "more words than bytes", text);
    check_word(text);
  }
  require(rejoined == original, "words do not rejoin to the format", rejoined);
  require(*cursor == '\0', "stopped before the end", rejoined);
  free(format);
  return 0;
}
