// SPDX-License-Identifier: MIT
// Prints its PID and a bit demonstration, then writes one line for every SIGUSR1 or
// SIGUSR2 that reaches it, until it is killed.
#include "tapline.h"

// The handlers may interrupt the main flow anywhere, also inside zu_printf or the
// allocator: they write with zu_putchar and zu_putnbrbase alone, which use only write(2)
// and the stack.

void sig_handler_1(int sig_num) {
  for (const char *c = "SIGUSR1 "; *c != '\0'; c++) zu_putchar(*c);
  zu_putnbrbase(sig_num, "0123456789");
  zu_putchar('\n');
}

void sig_handler_2(int sig_num) {
  for (const char *c = "SIGUSR2 "; *c != '\0'; c++) zu_putchar(*c);
  zu_putnbrbase(sig_num, "0123456789");
  zu_putchar('\n');
}

int main() {
  // SA_RESTART alone: the handler stays installed, its own signal waits while it runs,
  // and a write(2) it interrupts is restarted.
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = sig_handler_1;
  sigaction(SIGUSR1, &action, nullptr);
  action.sa_handler = sig_handler_2;
  sigaction(SIGUSR2, &action, nullptr);

  const int pid = getpid();
  zu_printf("%i\n", pid);
  int mask = 64;
  const char character = 'c';
  zu_printf("%c %i\n", character, character);
  while (mask != 0) {
    zu_putchar('\n');
    zu_putnbrbase(character, "01");
    zu_putchar('\n');
    zu_putnbrbase(mask, "01");
    zu_putchar('\n');
    zu_putchar((character & mask) != 0 ? '1' : '0');
    mask >>= 1;
  }

  // A loop with no observable effect may be assumed to end and be removed by the
  // optimiser, and main would then return; the volatile instruction in its body is an
  // effect the compiler must keep. On x86-64 it is the spin-wait hint, so that the
  // spinning core leaves its resources to a sibling thread and draws less power.
  for (;;) {
#if defined(__x86_64__)
    __builtin_ia32_pause();
#else
    __asm__ __volatile__("");
#endif
  }
}
