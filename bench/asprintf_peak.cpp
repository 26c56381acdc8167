// SPDX-License-Identifier: MIT
// Figure 9: the peak memory of zu_asprintf beside the C library's asprintf, for results of
// 100 and 200 MB, and its time. Each call is made in a child process of its own, whose peak
// resident set the kernel reports when it ends: the result, its block's room to grow, and
// the few pages of the program itself. Prints its rows of the table of figures.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "libzu.h"

namespace {

struct Peak {
  double mib;      // the child's peak resident set
  double seconds;  // the call's own time
  bool made;       // the call made its whole result
};

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One call in a child: one word of bytes (a width), or bytes in words of 1,000 ('%1000%',
// which zu_asprintf pads with spaces), the block then growing a word at a time.
Peak measure(bool zu, int bytes, bool in_words) {
  int times[2];
  if (pipe(times) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    std::string format = "%*d";
    if (in_words) {
      format.clear();
      for (int i = 0; i < bytes / 1000; i++) format += "%1000%";
    }
    char *out = nullptr;
    const double start = now();
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the two calls measured
    const int length = zu ? zu_asprintf(&out, format.c_str(), bytes, 7)
                          : asprintf(&out, format.c_str(), bytes, 7);
    const double seconds = now() - start;
    const double sent = length == bytes ? seconds : -1;
    if (write(times[1], &sent, sizeof sent) != sizeof sent) _exit(1);
    free(out);
    _exit(0);
  }
  close(times[1]);
  double seconds = -1;
  const bool read_back = read(times[0], &seconds, sizeof seconds) == sizeof seconds;
  close(times[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return {static_cast<double>(usage.ru_maxrss) / 1024, seconds,
          read_back && seconds >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

}  // namespace

int main() {
  int failures = 0;
  for (const int megabytes : {100, 200}) {
    const int bytes = megabytes * 1000 * 1000;
    const double result = bytes / 1048576.0;
    const Peak zu = measure(true, bytes, false);
    const Peak glibc = measure(false, bytes, false);
    const Peak words = measure(true, bytes, true);
    if (!zu.made || !glibc.made || !words.made) failures++;
    const double ratio = zu.mib / result;
    printf("| 9. zu_asprintf of one word of %d MB: peak resident set ÷ the result (asprintf: "
           "%.0f MiB) | %.0f MiB vs %.0f MiB | %.2f | ≤ 1.50 | %s |\n",
           megabytes, glibc.mib, zu.mib, result, ratio, ratio <= 1.5 ? "yes" : "no");
    const double in_words = words.mib / result;
    printf("| 9. zu_asprintf of %d MB in words of 1,000 bytes: peak resident set ÷ the result "
           "| %.0f MiB vs %.0f MiB | %.2f | ≤ 1.50 | %s |\n",
           megabytes, words.mib, result, in_words, in_words <= 1.5 ? "yes" : "no");
    printf("| 9. zu_asprintf of one word of %d MB ÷ asprintf, timed | %.3f s vs %.3f s | %.2f "
           "| - | - |\n",
           megabytes, zu.seconds, glibc.seconds, zu.seconds / glibc.seconds);
  }
  return failures == 0 ? 0 : 1;
}
