/* SPDX-License-Identifier: MIT */
/* Must draw the compiler's format warning: an int where %s wants a string. */
#include "libzu.h"

int main(void) { return zu_printf("%s\n", 42); }
