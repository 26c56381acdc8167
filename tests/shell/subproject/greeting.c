/* SPDX-License-Identifier: MIT */
/* The parent project's own library, on libzu. */
#include "libzu.h"

int greet(int number) {
  return zu_printf("the parent's server, %d\n", number);
}
