// SPDX-License-Identifier: MIT
// What the server writes: its start-up text and its handlers' lines.
#ifndef ZU_TESTS_PROGRAM_OUTPUT_H
#define ZU_TESTS_PROGRAM_OUTPUT_H

#include <sys/types.h>

#include <string>

namespace zu_test {

inline const std::string kSigusr1Line = "SIGUSR1 10\n";
inline const std::string kSigusr2Line = "SIGUSR2 12\n";

// The seven passes of the bit demonstration: 'c' in base 2, the mask, the bit.
inline const std::string kDemonstration =
    "\n1100011\n1000000\n1"
    "\n1100011\n100000\n1"
    "\n1100011\n10000\n0"
    "\n1100011\n1000\n0"
    "\n1100011\n100\n0"
    "\n1100011\n10\n1"
    "\n1100011\n1\n1";

// Everything the server with this PID writes before its first signal.
inline std::string startup_text(pid_t pid) {
  return std::to_string(pid) + "\nc 99\n" + kDemonstration;
}

}  // namespace zu_test

#endif
