/* SPDX-License-Identifier: MIT */
/* The baseline of the size programs: the same I/O as theirs, a line made by plain copies
 * and written with write(2), and no formatting library. Valid C and C++, so that the
 * {fmt} program has a baseline of its own compiler. */
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv) {
  char line[256];
  const size_t length = strlen(argv[0]);
  if (argc < 1 || length + 2 > sizeof line) return 1;
  memcpy(line, argv[0], length);
  line[length] = '\n';
  return write(STDOUT_FILENO, line, length + 1) == (ssize_t)(length + 1) ? 0 : 1;
}
