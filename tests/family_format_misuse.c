/* SPDX-License-Identifier: MIT */
/* Must draw one format warning for each routine: an int where %s wants a string. */
#include <stdlib.h>

#include "libzu.h"

int main(void) {
  char buffer[8];
  char *text = NULL;
  int result = zu_dprintf(2, "%s\n", 42);
  result += zu_writef(2, "%s\n", 42);
  result += zu_snprintf(buffer, sizeof buffer, "%s\n", 42);
  result += zu_asprintf(&text, "%s\n", 42);
  free(text);
  return result;
}
