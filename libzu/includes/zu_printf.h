// The steps of the formatted-output engine, in the library's namespace.
#ifndef ZU_PRINTF_H
#define ZU_PRINTF_H

#include <stdarg.h>

#include "libzu.h"

namespace zu {}  // namespace zu

#endif
