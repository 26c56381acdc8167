/* SPDX-License-Identifier: MIT */
/* A program that calls stb_sprintf's stbsp_snprintf alone, the baseline's I/O around it. */
#include <stb_sprintf.h>
#include <unistd.h>

int main(int argc, char **argv) {
  char line[256];
  const int length =
      stbsp_snprintf(line, (int)sizeof line, "%s %d %x\n", argv[0], argc, (unsigned)argc * 255u);
  if (length < 0 || (size_t)length >= sizeof line) return 1;
  return write(STDOUT_FILENO, line, (size_t)length) == length ? 0 : 1;
}
