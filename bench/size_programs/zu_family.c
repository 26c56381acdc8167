/* SPDX-License-Identifier: MIT */
/* A program that calls every member of the zu_printf family, each once. */
#include <stdarg.h>
#include <stdlib.h>
#include <unistd.h>

#include "libzu.h"

/* Formats the same three values through each function of the family, directly in main and through
   va_list in v_members. This callback serves the two callback variants, returning 0 only when
   write took the whole piece. Negative results are failures and end in exit status 1. */
static int put_to_stdout(void *context, const char *bytes, size_t count) {
  (void)context;
  return write(STDOUT_FILENO, bytes, count) == (ssize_t)count ? 0 : 1;
}

/* The v-members, each through a variadic caller of its own; the sum of their results,
 * or -1 when one fails. */
static int v_members(const char *format, ...) {
  char line[256];
  char *block = NULL;
  int results[5];
  va_list ap;
  /* A va_list that a callee has read from cannot be used again, so every call gets its own
     va_start and va_end. */
  va_start(ap, format);
  results[0] = zu_vprintf(format, ap);
  va_end(ap);
  va_start(ap, format);
  results[1] = zu_vdprintf(STDOUT_FILENO, format, ap);
  va_end(ap);
  va_start(ap, format);
  results[2] = zu_vwritef(STDOUT_FILENO, format, ap);
  va_end(ap);
  va_start(ap, format);
  results[3] = zu_vsnprintf(line, sizeof line, format, ap);
  va_end(ap);
  va_start(ap, format);
  results[4] = zu_vasprintf(&block, format, ap);
  va_end(ap);
  free(block);
  va_start(ap, format);
  const int called = zu_vcbprintf(put_to_stdout, NULL, format, ap);
  va_end(ap);
  int sum = called;
  for (int i = 0; i < 5; i++) {
    /* Each result is checked before it is added, so a -1 cannot vanish into a positive sum. */
    if (results[i] < 0) return -1;
    sum += results[i];
  }
  return called < 0 ? -1 : sum;
}

int main(int argc, char **argv) {
  /* With argc 1 this is 255, printed as ff. */
  const unsigned hex = (unsigned)argc * 255u;
  char line[256];
  char *block = NULL;
  /* Results are found by position: index 3 must remain zu_snprintf's, whose length the last write
     uses. */
  const int results[] = {
      zu_printf("%s %d %x\n", argv[0], argc, hex),
      zu_dprintf(STDOUT_FILENO, "%s %d %x\n", argv[0], argc, hex),
      zu_writef(STDOUT_FILENO, "%s %d %x\n", argv[0], argc, hex),
      zu_snprintf(line, sizeof line, "%s %d %x\n", argv[0], argc, hex),
      zu_asprintf(&block, "%s %d %x\n", argv[0], argc, hex),
      zu_cbprintf(put_to_stdout, NULL, "%s %d %x\n", argv[0], argc, hex),
      v_members("%s %d %x\n", argv[0], argc, hex),
  };
  free(block);
  for (size_t i = 0; i < sizeof results / sizeof results[0]; i++) {
    if (results[i] < 0) return 1;
  }
  return write(STDOUT_FILENO, line, (size_t)results[3]) == results[3] ? 0 : 1;
}
