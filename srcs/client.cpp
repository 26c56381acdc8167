// SPDX-License-Identifier: MIT
// Sends SIGUSR1 or SIGUSR2 to a running server. A refusal or a failure is one line on
// standard error and the exit status 1; a signal sent is silent and the status 0.
#include <errno.h>
#include <string.h>

#include "tapline.h"

namespace {

constexpr char kLargestInt[] = "2147483647";

bool is_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether the number in text, read as zu_atoi reads it, is larger than the largest int.
// zu_atoi wraps such a number into the int range, where it can name another process
// ('4294967297' reads as 1), so its value alone cannot be trusted. Compared as text:
// among digit runs without leading zeros, the longer is larger, and of two equally long
// ones the first differing digit decides.
bool exceeds_int(const char *text) {
  while (is_space(*text)) text++;
  if (*text == '+' || *text == '-') text++;
  while (*text == '0') text++;
  size_t digits = 0;
  while (text[digits] >= '0' && text[digits] <= '9') digits++;
  const size_t largest_digits = sizeof kLargestInt - 1;
  if (digits != largest_digits) return digits > largest_digits;
  return strncmp(text, kLargestInt, largest_digits) > 0;
}

}  // namespace

int usage() {
  zu_printf("usage: ./client [server pid] [message]\n");
  return 0;
}

// The exit status: 0 once the signal is sent, 1 when the word names no signal or
// kill(2) fails.
int send_message(int server_pid, const char *msg) {
  int sig = 0;
  if (zu_strcmp(msg, "SIGUSR1") == 0) sig = SIGUSR1;
  if (zu_strcmp(msg, "SIGUSR2") == 0) sig = SIGUSR2;
  if (sig == 0) {
    zu_dprintf(STDERR_FILENO, "client: unknown message: '%s' (expected SIGUSR1 or SIGUSR2)\n", msg);
    return 1;
  }
  if (kill(server_pid, sig) != 0) {
    zu_dprintf(STDERR_FILENO, "client: cannot signal %d: %s\n", server_pid, strerror(errno));
    return 1;
  }
  return 0;
}

int main(int ac, char **av) {
  if (ac != 3) return usage();
  // The PID is checked before the word: a bad PID is reported even when the word is bad
  // too. Only 1 to the largest int names a single process: kill(2) takes 0 and the
  // negative numbers for groups of processes.
  const int server_pid = zu_atoi(av[1]);
  if (server_pid <= 0 || exceeds_int(av[1])) {
    zu_dprintf(STDERR_FILENO, "client: invalid server pid: '%s'\n", av[1]);
    return 1;
  }
  return send_message(server_pid, av[2]);
}
