// SPDX-License-Identifier: MIT
// Runs the timings of the engine and of the signal path, then prints their rows of the
// table of ratios.
#include "ratio_table.h"

using zu_bench::kMicroseconds;
using zu_bench::kPerSecond;
using zu_bench::print_row;

// Draws four rows from one set of results, looking each measurement up by the exact name it was
// registered under. The first three rows divide times, so a lower ratio is better. The last
// divides rates, so a higher one is. A missed goal shows in its row alone, as the exit status
// stays 0.
int main(int argc, char **argv) {
  const zu_bench::Runs runs = zu_bench::run_benchmarks(argc, argv);
  print_row(runs, "1. zu_printf of the mix to /dev/null ÷ as many 1-byte write(2) calls",
            "BM_PrintfMix", "BM_OneByteWrites", kMicroseconds, "≤ 1.03",
            [](double ratio) { return ratio <= 1.03; });
  print_row(runs, "2. the engine's work for the mix, no destination ÷ snprintf of the mix",
            "BM_EngineMix", "BM_SnprintfMix", kMicroseconds, "≤ 1.00",
            [](double ratio) { return ratio <= 1.0; });
  print_row(runs, "6a. signal latency, sender started to server's line: client ÷ kill",
            "latency/client/manual_time", "latency/kill/manual_time", kMicroseconds, "≤ 1.00",
            [](double ratio) { return ratio <= 1.0; });
  // The printed goal and the test are separate arguments, so a new bound must be changed in both.
  print_row(runs, "6b. ping-pong, lines per second: client ÷ kill", "ping_pong/client/real_time",
            "ping_pong/kill/real_time", kPerSecond, "≥ 1.00",
            [](double ratio) { return ratio >= 1.0; });
  return 0;
}
