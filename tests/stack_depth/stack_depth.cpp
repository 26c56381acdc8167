// SPDX-License-Identifier: MIT
// How much of a signal's alternate stack a handler needs that calls a member of the family:
// the kernel's signal frame and the handler's own, and the call, the first one included
// (its calls into the C library are bound then, which takes stack of its own). The stack
// is painted, and what the handler left unpainted is its high-water mark.
//
//   zu_stack_depth MEMBER [LIMIT]    MEMBER: zu_snprintf, zu_dprintf, zu_printf,
//                                    zu_cbprintf or zu_writef. Prints the figures; exits 1
//                                    when the first call needs more than LIMIT bytes
//                                    (default 14,336: the 16 KiB that zu_printf(3) tells a
//                                    handler to have, less 2 KiB to spare).
//
// Nothing of the library or of the C library's output is called before the first signal:
// a gtest binary would have bound them already.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "libzu.h"

namespace {

constexpr size_t kStackBytes = 64 * 1024;
constexpr unsigned char kPaint = 0xa5;

// The longest words the engine lays out: a wide pad, a long string, a long precision, the
// flags and both stars.
#define ZU_LONG_WORDS "%1000d|%s|%.600d|%-#20lx|%*.*s\n", 42, long_string, 7, 0xbeeful, 30, 5, "abcdefgh"

enum class Member { kNone, kSnprintf, kDprintf, kPrintf, kCbprintf, kWritef };

volatile sig_atomic_t member = static_cast<int>(Member::kNone);
int null_fd = -1;
char long_string[2048];
char buffer[4096];
volatile sig_atomic_t result = 0;

int discard(void * /*context*/, const char * /*bytes*/, size_t /*count*/) {
  return 0;
}

void handler(int /*signal*/) {
  switch (static_cast<Member>(member)) {
    case Member::kNone:
      return;
    case Member::kSnprintf:
      result = zu_snprintf(buffer, sizeof buffer, ZU_LONG_WORDS);
      return;
    case Member::kDprintf:
      result = zu_dprintf(null_fd, ZU_LONG_WORDS);
      return;
    case Member::kPrintf:
      result = zu_printf(ZU_LONG_WORDS);
      return;
    case Member::kCbprintf:
      result = zu_cbprintf(discard, nullptr, ZU_LONG_WORDS);
      return;
    case Member::kWritef:
      result = zu_writef(null_fd, ZU_LONG_WORDS);
      return;
  }
}

// The bytes of a fresh painted alternate stack that one SIGUSR1 used.
size_t used_by(Member who) {
  member = static_cast<int>(who);
  void *memory =
      mmap(nullptr, kStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return kStackBytes;
  memset(memory, kPaint, kStackBytes);
  stack_t stack{};
  stack.ss_sp = memory;
  stack.ss_size = kStackBytes;
  sigaltstack(&stack, nullptr);
  raise(SIGUSR1);
  stack.ss_flags = SS_DISABLE;
  sigaltstack(&stack, nullptr);
  const auto *bytes = static_cast<const unsigned char *>(memory);
  size_t untouched = 0;
  while (untouched < kStackBytes && bytes[untouched] == kPaint) untouched++;
  munmap(memory, kStackBytes);
  return kStackBytes - untouched;
}

}  // namespace

int main(int argc, char **argv) {
  const char *names[] = {"", "zu_snprintf", "zu_dprintf", "zu_printf", "zu_cbprintf", "zu_writef"};
  Member who = Member::kNone;
  for (int i = 1; i < 6; i++) {
    if (argc > 1 && strcmp(argv[1], names[i]) == 0) who = static_cast<Member>(i);
  }
  if (who == Member::kNone) {
    fprintf(stderr, "usage: %s zu_snprintf|zu_dprintf|zu_printf|zu_cbprintf|zu_writef [LIMIT]\n",
            argv[0]);
    return 2;
  }
  const size_t limit = argc > 2 ? strtoul(argv[2], nullptr, 10) : 14336;
  memset(long_string, 's', sizeof long_string - 1);
  null_fd = open("/dev/null", O_WRONLY);
  if (null_fd < 0 || dup2(null_fd, STDOUT_FILENO) < 0) return 2;
  struct sigaction action{};
  action.sa_handler = handler;
  action.sa_flags = SA_ONSTACK;
  sigaction(SIGUSR1, &action, nullptr);
  // The handler alone, once bound itself; then the member's first and a later call.
  used_by(Member::kNone);
  const size_t alone = used_by(Member::kNone);
  const size_t first = used_by(who);
  const size_t later = used_by(who);
  // Standard output is /dev/null now: the figures go to standard error.
  fprintf(stderr, "%s: the handler alone %zu bytes, with a first call %zu, with a later call %zu: "
                  "the call itself %zu\n",
          names[static_cast<int>(who)], alone, first, later, later - alone);
  if (result <= 0) return 1;
  return first <= limit ? 0 : 1;
}
