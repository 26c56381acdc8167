// SPDX-License-Identifier: MIT
// A program that calls {fmt}'s format_to_n alone, the baseline's I/O around it. Debian
// ships {fmt} as a shared library only: its implementation comes from its headers.
#define FMT_HEADER_ONLY
#include <fmt/format.h>
#include <unistd.h>

int main(int argc, char **argv) {
  char line[256];
  const auto result = fmt::format_to_n(line, sizeof line, "{} {} {:x}\n", argv[0], argc,
                                       static_cast<unsigned>(argc) * 255u);
  if (result.size > sizeof line) return 1;
  const auto length = static_cast<ssize_t>(result.size);
  return write(STDOUT_FILENO, line, result.size) == length ? 0 : 1;
}
