/* SPDX-License-Identifier: MIT */
/* A program that calls zu_snprintf alone, the baseline's I/O around it. */
#include <unistd.h>

#include "libzu.h"

int main(int argc, char **argv) {
  char line[256];
  const int length =
      zu_snprintf(line, sizeof line, "%s %d %x\n", argv[0], argc, (unsigned)argc * 255u);
  if (length < 0 || (size_t)length >= sizeof line) return 1;
  return write(STDOUT_FILENO, line, (size_t)length) == length ? 0 : 1;
}
