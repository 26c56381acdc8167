/* SPDX-License-Identifier: MIT */
/* A program that calls the C library's snprintf alone, the baseline's I/O around it. */
#include <stdio.h>
#include <unistd.h>

int main(int argc, char **argv) {
  char line[256];
  const int length =
      snprintf(line, sizeof line, "%s %d %x\n", argv[0], argc, (unsigned)argc * 255u);
  if (length < 0 || (size_t)length >= sizeof line) return 1;
  return write(STDOUT_FILENO, line, (size_t)length) == length ? 0 : 1;
}
