/* SPDX-License-Identifier: MIT */
/* libzu.h used as C89 and as C++98 allow: no // comment, no long long, declarations before
 * statements, and every kind of declaration of the header called once. */
#include <stdarg.h>
#include <stdlib.h>

#include "libzu.h"

static int count_bytes(void *context, const char *bytes, size_t count) {
  (void)bytes;
  *(size_t *)context += count;
  return 0;
}

static int log_line(const char *format, ...) {
  va_list ap;
  int length;
  va_start(ap, format);
  length = zu_vdprintf(2, format, ap);
  va_end(ap);
  return length;
}

int main(void) {
  char buffer[8];
  char *text = NULL;
  size_t counted = 0;
  char *hex = zu_convertbase_free(zu_utoa(255), "0123456789", "0123456789abcdef");
  int failed = hex == NULL || zu_strcmp(hex, "ff") != 0;
  free(hex);
  zu_bzero(buffer, sizeof buffer);
  failed |= zu_snprintf(buffer, sizeof buffer, "%06d", -37) != 6;
  failed |= zu_asprintf(&text, "%s|%lx", buffer, 255UL) < 0;
  free(text);
  failed |= zu_cbprintf(count_bytes, &counted, "%s", "abc") != 3 || counted != 3;
  failed |= log_line("%d\n", zu_atoi(" 42")) < 0;
  zu_putnbrbase(-42, "0123456789");
  zu_putchar('\n');
  return failed;
}
