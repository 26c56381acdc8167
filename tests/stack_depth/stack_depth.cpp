// SPDX-License-Identifier: MIT
// How much of a signal's alternate stack a handler needs that calls a member of the family:
// the kernel's signal frame and the handler's own, and the call, the first one included
// (its calls into the C library are bound then, which takes stack of its own). The stack
// is painted, and what the handler left unpainted is its high-water mark.
//
//   zu_stack_depth MEMBER [first|nested] [LIMIT]
//
// MEMBER: zu_snprintf, zu_dprintf, zu_printf, zu_cbprintf or zu_writef.
// first (the default): the handler alone, then with the member's first call, then with a
// later one. Exits 1 when the first call needs more than LIMIT bytes (default 14,336: the
// 16 KiB that zu_printf(3) tells a handler to have without the sanitizers, less 2 KiB to
// spare; the tests give each build its own).
// nested: a second signal, on the same alternate stack, while the first handler is inside
// the member's first call, and then inside a later one: the second handler makes the same
// call. The second signal is raised from the call's deepest points: from the function
// given to zu_cbprintf, and for a member that writes to a file from the write seam of this
// program (-Wl,--wrap=write), in front of the real write(2); zu_snprintf has neither, and
// is not measured so. Exits 1 when the first nested pair needs more than LIMIT (default
// 30,720: the 32 KiB that zu_printf(3) tells such a handler to have, less 2 KiB).
//
// Prints one line, for tests/stack_depth/measure to read:
//   MEMBER first: alone A, first F, later L      or      MEMBER nested: first F, later L
//
// Until the first measured signal the program calls none of what the library calls
// (memcpy, memset, strlen, strnlen, strchrnul, write, __errno_location, and under the
// sanitizers their interceptors): the first call binds them itself, as in a program whose
// first output is a handler's. Every byte is set by a loop on volatile bytes, which the
// compiler cannot turn into a memset, and the program is linked with lazy binding.
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "libzu.h"
#include "unchecked_formats.h"

namespace {

constexpr size_t kStackBytes = 128 * 1024;
constexpr unsigned char kPaint = 0xa5;

// A text of its own length, made when compiled: no call fills it.
template <size_t N>
struct Filled {
  char bytes[N + 1];
  constexpr explicit Filled(char byte) : bytes{} {
    for (size_t i = 0; i < N; i++) bytes[i] = byte;
  }
};
constexpr Filled<2048> kLongString('s');
constexpr Filled<16> kShortString('t');

// A run of text longer than zu_writef's buffer of 4096 bytes, between the words.
#define ZU_RUN_16 "0123456789abcdef"
#define ZU_RUN_256 ZU_RUN_16 ZU_RUN_16 ZU_RUN_16 ZU_RUN_16 ZU_RUN_16 ZU_RUN_16 ZU_RUN_16 \
  ZU_RUN_16 ZU_RUN_16 ZU_RUN_16 ZU_RUN_16 ZU_RUN_16 ZU_RUN_16 ZU_RUN_16 ZU_RUN_16 ZU_RUN_16
#define ZU_RUN_4096 ZU_RUN_256 ZU_RUN_256 ZU_RUN_256 ZU_RUN_256 ZU_RUN_256 ZU_RUN_256 \
  ZU_RUN_256 ZU_RUN_256 ZU_RUN_256 ZU_RUN_256 ZU_RUN_256 ZU_RUN_256 ZU_RUN_256 ZU_RUN_256 \
  ZU_RUN_256 ZU_RUN_256
// Words of every kind, long ones first: a wide string cut by a long precision, a wide
// zero-padded signed long, the space, '#' and the apostrophe flags, a pointer, a
// character, a '%', both stars, a wide int, a long precision; then the long run.
#define ZU_LONG_WORDS                                                                      \
  "%-1200.900s|%+0700ld|% 05x|%#X|%p|%c|%%|%'-#*.*lx|%-*.*d|%1000d|%.600d|%*.*s|" ZU_RUN_4096 \
  "\n",                                                                                    \
      kLongString.bytes, -1234567890L, 42u, 0xbeefu, static_cast<const void *>(&kPaint), 'c', \
      40, 30, 0xfeedfacecafeul, -30, 25, -987654, 42, 7, 30, 5, kShortString.bytes

enum class Member { kNone, kSnprintf, kDprintf, kPrintf, kCbprintf, kWritef };
const char *const kNames[] = {"", "zu_snprintf", "zu_dprintf", "zu_printf", "zu_cbprintf",
                              "zu_writef"};

volatile sig_atomic_t member = static_cast<int>(Member::kNone);
volatile sig_atomic_t nesting = 0;  // whether a point of the call raises the second signal
volatile sig_atomic_t depth = 0;    // handlers running
volatile sig_atomic_t result = 1;   // the lowest result of a measured call
volatile uintptr_t deepest = UINTPTR_MAX;  // the lowest address a point has raised from
int null_fd = -1;
char buffer[16384];

// Raises the second signal from a point of the first handler's call, when the point is
// deeper in the stack than any before it.
void nest_here() {
  if (nesting == 0 || depth != 1) return;
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if (here >= deepest) return;
  deepest = here;
  raise(SIGUSR2);
}

int discard(void * /*context*/, const char * /*bytes*/, size_t /*count*/) {
  nest_here();
  return 0;
}

void call_member() {
  int made = 0;
  switch (static_cast<Member>(member)) {
    case Member::kNone:
      return;
    case Member::kSnprintf:
      made = zu_snprintf(buffer, sizeof buffer, ZU_LONG_WORDS);
      break;
    case Member::kDprintf:
      made = zu_dprintf(null_fd, ZU_LONG_WORDS);
      break;
    case Member::kPrintf:
      made = zu_printf(ZU_LONG_WORDS);
      break;
    case Member::kCbprintf:
      made = zu_cbprintf(discard, nullptr, ZU_LONG_WORDS);
      break;
    case Member::kWritef:
      made = zu_writef(null_fd, ZU_LONG_WORDS);
      break;
  }
  if (made < result) result = made;
}

void handler(int /*signal*/) {
  depth = depth + 1;
  call_member();
  depth = depth - 1;
}

// A fresh painted alternate stack of kStackBytes, the painting a loop on volatile bytes.
unsigned char *painted_stack() {
  void *memory =
      mmap(nullptr, kStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  auto *bytes = static_cast<volatile unsigned char *>(memory);
  for (size_t i = 0; i < kStackBytes; i++) bytes[i] = kPaint;
  return static_cast<unsigned char *>(memory);
}

// The bytes of a fresh painted alternate stack that one SIGUSR1 used, its handler calling
// who, and with nested, a second signal nesting in the call.
size_t used_by(Member who, bool nested) {
  unsigned char *memory = painted_stack();
  if (memory == nullptr) return kStackBytes;
  member = static_cast<int>(who);
  nesting = nested ? 1 : 0;
  deepest = UINTPTR_MAX;
  stack_t stack;
  stack.ss_sp = memory;
  stack.ss_size = kStackBytes;
  stack.ss_flags = 0;
  sigaltstack(&stack, nullptr);
  raise(SIGUSR1);
  stack.ss_flags = SS_DISABLE;
  sigaltstack(&stack, nullptr);
  const volatile unsigned char *bytes = memory;
  size_t untouched = 0;
  while (untouched < kStackBytes && bytes[untouched] == kPaint) untouched++;
  munmap(memory, kStackBytes);
  return kStackBytes - untouched;
}

}  // namespace

extern "C" ssize_t __real_write(int fd, const void *bytes, size_t count);

// The write seam: the first handler's writes may raise the second signal first.
extern "C" ssize_t __wrap_write(int fd, const void *bytes, size_t count) {
  nest_here();
  return __real_write(fd, bytes, count);
}

int main(int argc, char **argv) {
  Member who = Member::kNone;
  for (int i = 1; i < 6; i++) {
    if (argc > 1 && strcmp(argv[1], kNames[i]) == 0) who = static_cast<Member>(i);
  }
  const bool nested = argc > 2 && strcmp(argv[2], "nested") == 0;
  if (who == Member::kNone || (argc > 2 && !nested && strcmp(argv[2], "first") != 0)) {
    fprintf(stderr, "usage: %s zu_snprintf|zu_dprintf|zu_printf|zu_cbprintf|zu_writef "
                    "[first|nested] [LIMIT]\n", argv[0]);
    return 2;
  }
  if (nested && who == Member::kSnprintf) {
    fprintf(stderr, "zu_snprintf: no point of the call can raise a second signal\n");
    return 2;
  }
  const size_t limit = argc > 3 ? strtoul(argv[3], nullptr, 10) : nested ? 30720 : 14336;
  null_fd = open("/dev/null", O_WRONLY);
  if (null_fd < 0 || dup2(null_fd, STDOUT_FILENO) < 0) return 2;
  static struct sigaction action;  // zero-initialised, with no call that zeroes it
  action.sa_handler = handler;
  action.sa_flags = SA_ONSTACK;
  sigaction(SIGUSR1, &action, nullptr);
  sigaction(SIGUSR2, &action, nullptr);
  // The handler alone, once bound itself; then the member's first and a later call.
  used_by(Member::kNone, false);
  const size_t alone = used_by(Member::kNone, false);
  const size_t first = used_by(who, nested);
  const size_t later = used_by(who, nested);
  // Standard output is /dev/null now: the figures go to standard error.
  if (nested) {
    fprintf(stderr, "%s nested: first %zu, later %zu\n", kNames[static_cast<int>(who)], first,
            later);
  } else {
    fprintf(stderr, "%s first: alone %zu, first %zu, later %zu\n", kNames[static_cast<int>(who)],
            alone, first, later);
  }
  if (result <= 0) {
    fprintf(stderr, "%s failed in the handler\n", kNames[static_cast<int>(who)]);
    return 1;
  }
  if (nested && deepest == UINTPTR_MAX) {
    fprintf(stderr, "%s: no point of the call raised the second signal\n",
            kNames[static_cast<int>(who)]);
    return 1;
  }
  if (first > limit) {
    fprintf(stderr, "%s: %zu bytes, more than %zu\n", kNames[static_cast<int>(who)], first, limit);
    return 1;
  }
  return 0;
}
