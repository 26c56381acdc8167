// SPDX-License-Identifier: MIT
#include <stdlib.h>

#include "zu_printf.h"

namespace zu::detail {

char *convert_with_flags(char *s, va_list *ap, const char *type, int *size) noexcept {
  char *head = s;
  // zu_convert gets the address of head and can replace it, so head, not s, is freed below, even
  // when print is null.
  char *print = zu_convert(ap, type, &head);
  char *final_text = print == nullptr ? nullptr : zu_flag_transform(head, print, type, size);
  free(head);
  return final_text;
}

}  // namespace zu::detail
