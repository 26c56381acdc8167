// SPDX-License-Identifier: MIT
// zu_convertbase_free with arbitrary numbers and bases, against a model in 128 bits:
// which input it refuses (and then leaves to the caller), which it accepts (and then
// frees), the exact text and block of the result, and the way back.
//
// Input: the number, a newline, the base it is written in, a newline, the base to write
// it in. A missing base is decimal (from) or lower-case hexadecimal (to).
#include <sanitizer/allocator_interface.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fuzz_support.h"
#include "libzu.h"
#include "zu_convertbase.h"

namespace {

using zu_fuzz::heap_copy;
using zu_fuzz::require;

bool model_base_valid(const std::string &base) {
  for (size_t i = 0; i < base.size(); i++) {
    const auto c = static_cast<unsigned char>(base[i]);
    if (c <= 32 || c >= 127 || c == '+' || c == '-') return false;
    if (base.find(base[i], i + 1) != std::string::npos) return false;
  }
  return base.size() >= 2;
}

// The value of digits in base, or false when there are none, one is not a digit of base,
// or the value passes 2^64 - 1.
bool model_value(const std::string &digits, const std::string &base, uint64_t *value) {
  unsigned __int128 v = 0;
  for (char c : digits) {
    const size_t d = base.find(c);
    if (d == std::string::npos) return false;
    v = v * base.size() + d;
    if (v > UINT64_MAX) return false;
  }
  *value = static_cast<uint64_t>(v);
  return !digits.empty();
}

std::string model_text(bool negative, uint64_t value, const std::string &base) {
  std::string digits;
  do {
    digits.insert(digits.begin(), base[value % base.size()]);
    value /= base.size();
  } while (value != 0);
  return negative ? "-" + digits : digits;
}

// The next line of input from *at, up to its first NUL byte: each piece is a C string.
std::string next_line(const std::string &input, size_t *at, const char *otherwise) {
  if (*at > input.size()) return otherwise;
  const size_t end = input.find('\n', *at);
  std::string line = input.substr(*at, end == std::string::npos ? end : end - *at);
  *at = end == std::string::npos ? input.size() + 1 : end + 1;
  return line.substr(0, line.find('\0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string input(reinterpret_cast<const char *>(data), size);
  size_t at = 0;
  const std::string nbr = next_line(input, &at, "");
  const std::string from = next_line(input, &at, "0123456789");
  const std::string to = next_line(input, &at, "0123456789abcdef");
  const std::initializer_list<zu_fuzz::Shown> shown = {{"nbr", nbr}, {"from", from}, {"to", to}};

  const bool negative = !nbr.empty() && nbr[0] == '-';
  const std::string digits = nbr.substr(negative ? 1 : 0);
  uint64_t value = 0;
  const bool accepted =
      model_base_valid(from) && model_base_valid(to) && model_value(digits, from, &value);

  // Exact blocks throughout, so that a read beyond a terminator is caught.
  char *base_from = heap_copy(from);
  char *base_to = heap_copy(to);
  require(zu::detail::is_base_valid(base_from) == model_base_valid(from), "is_base_valid", shown);
  char *heap_digits = heap_copy(digits);
  const bool digits_valid = model_base_valid(from) && !digits.empty() &&
                            digits.find_first_not_of(from) == std::string::npos;
  require(zu::detail::is_nbr_valid(heap_digits, base_from) == digits_valid, "is_nbr_valid", shown);
  free(heap_digits);
  char *number = heap_copy(nbr);
  char *result = zu_convertbase_free(number, base_from, base_to);
  if (!accepted) {
    require(result == nullptr, "refused input gave a result", shown);
    require(__sanitizer_get_ownership(number) != 0, "refused input was freed", shown);
    free(number);
  } else {
    require(result != nullptr, "accepted input gave no result", shown);
    require(result == number || __sanitizer_get_ownership(number) == 0,
            "accepted input was not freed", shown);
    const std::string expected = model_text(negative, value, to);
    require(result == expected, "wrong text", shown);
    require(__sanitizer_get_allocated_size(result) == expected.size() + 1,
            "block not of the text's exact size", shown);
    // The way back gives the number without its leading zeros; the result is freed.
    char *back = zu_convertbase_free(result, base_to, base_from);
    require(back != nullptr && back == model_text(negative, value, from), "no way back", shown);
    free(back);
  }
  free(base_from);
  free(base_to);
  return 0;
}
