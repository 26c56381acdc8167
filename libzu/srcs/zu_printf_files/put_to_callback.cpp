// SPDX-License-Identifier: MIT
#include "zu_printf.h"

// Hands the bytes on unbuffered; any nonzero return counts as failure.
bool zu::detail::put_to_callback(Output *out, const char *text, int size) noexcept {
  return out->callback(out->context, text, static_cast<size_t>(size)) == 0;
}
