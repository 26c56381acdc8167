// SPDX-License-Identifier: MIT
// Built with -fno-exceptions: zu::format and zu::format_to work, and a failing call,
// having nothing to throw, ends the program with abort() (status 134 from a shell).
#include <stdio.h>
#include <string.h>

#include <iterator>
#include <string>

#include "libzu.hpp"

int main() {
  std::string bytes;
  zu::format_to(std::back_inserter(bytes), "%s|%d", "ab", 12);
  if (zu::format("%-4s|%#x", "ab", 255U) != "ab  |0xff" || bytes != "ab|12") return 1;
  printf("formatted\n");
  fflush(stdout);
  (void)zu::format(zu::runtime("ab%5k"));
  printf("returned from a failing zu::format\n");
  return 1;
}
