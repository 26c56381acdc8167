// SPDX-License-Identifier: MIT
#include <unistd.h>

#include "zu_printf.h"

namespace zu::detail {

// Writes one word to standard output by giving put_word a temporary Output that uses put_to_fd.
int zu_put_word(char *s, char *type, int size) noexcept {
  Output to_stdout{.put = put_to_fd, .fd = STDOUT_FILENO};
  return put_word(&to_stdout, s, type, size);
}

}  // namespace zu::detail
