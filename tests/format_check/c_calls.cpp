// SPDX-License-Identifier: MIT
// The table's calls made with the C routines. The compiler's printf check would warn on
// many of these correct formats, so it is turned off here, as a C user built with -Werror
// would turn it off.
#define ZU_NO_FORMAT_ATTRIBUTE
#include "accepted_calls.h"
#include "libzu.h"

std::vector<Outcomes> c_calls() {
  std::vector<Outcomes> outcomes;
#define ROW(...) \
  ZU_RECORD_CALL(outcomes, zu_printf, zu_dprintf, zu_snprintf, zu_asprintf, __VA_ARGS__);
#include "accepted_calls.inc"
#undef ROW
  return outcomes;
}
