/* SPDX-License-Identifier: MIT */
/* The parent project's own server: a C program on libzu. */
#include "libzu.h"

int main(void) {
  return zu_printf("the parent's server, %d\n", 42) == 24 ? 0 : 1;
}
