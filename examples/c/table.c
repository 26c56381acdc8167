/* SPDX-License-Identifier: MIT */
/* Prints a small table of numbers with zu_printf, built against the installed libzu
 * through pkg-config. Exits with status 1 if any line fails to be written. */
#include <libzu.h>

int main(void) {
  static const int values[] = {0, 7, 255, -42};
  int failed = zu_printf("%-6s|%6s|%10s|%s\n", "value", "signed", "hex", "padded") < 0;
  for (size_t i = 0; i < sizeof values / sizeof values[0]; i++)
    failed |= zu_printf("%-6d|%+6d|%#10x|%05d\n", values[i], values[i],
                        (unsigned)values[i], values[i]) < 0;
  return failed;
}
