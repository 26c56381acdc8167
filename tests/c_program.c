/* SPDX-License-Identifier: MIT */
/* Uses the library from C: prints "ff 255 -123 ok" and a newline. */
#include <stdlib.h>

#include "libzu.h"

static int count_bytes(void *context, const char *bytes, size_t count) {
  (void)bytes;
  *(size_t *)context += count;
  return 0;
}

int main(void) {
  char *hex = zu_convertbase_free(zu_utoa(255), "0123456789", "0123456789abcdef");
  char *line = zu_concat_free(hex, zu_strdup(" "));
  char *number = zu_itoa(-123);
  if (line == NULL || number == NULL) return 1;
  for (size_t i = 0; i < zu_strlen(line); i++) zu_putchar(line[i]);
  zu_putnbrbase(zu_atoi(" 255"), "0123456789");
  zu_putchar(' ');
  for (size_t i = 0; number[i] != '\0'; i++) zu_putchar(number[i]);
  free(line);
  free(number);
  if (zu_strcmp("abc", "abc") != 0) return 1;
  /* The formatted-output family: " ok" made in memory, then written to 1, a byte at a
     time, and the newline with the whole text at once. */
  char buffer[4];
  char *ok = NULL;
  if (zu_snprintf(buffer, sizeof buffer, "%3s", "ok") != 3 || zu_asprintf(&ok, "%s", buffer) != 3)
    return 1;
  const int written = zu_dprintf(1, "%s", ok) + zu_writef(1, "%c", '\n');
  free(ok);
  if (written != 4) return 1;
  /* The caller's own destination: the bytes counted in pieces. */
  size_t counted = 0;
  if (zu_cbprintf(count_bytes, &counted, "%s|%d", "abc", 42) != 6 || counted != 6)
    return 1;
  return 0;
}
