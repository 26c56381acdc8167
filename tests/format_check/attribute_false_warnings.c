/* SPDX-License-Identifier: MIT */
/* Correct formats of this language that the compiler's printf check warns on. They draw
 * its warnings, unless ZU_NO_FORMAT_ATTRIBUTE is defined: then they compile under -Werror. */
#include "libzu.h"

int main(void) {
  int length = zu_printf("[%5%] [% x] [%05s]\n", 255u, "a-b");
  length += zu_printf("[%s]\n", (char *)0);
  return length > 0 ? 0 : 1;
}
