// SPDX-License-Identifier: MIT
// The table's calls made with the C routines. The compiler's printf check would warn on
// many of these correct formats, so it is turned off here, as a C user built with -Werror
// would turn it off.
#define ZU_NO_FORMAT_ATTRIBUTE
#include "accepted_calls.h"
#include "libzu.h"

namespace {

// zu_writef to standard output, as zu::print writes without a descriptor.
template <class... Args>
int writef_to_stdout(const char *format, Args... args) {
  return zu_writef(1, format, args...);
}

}  // namespace

std::vector<Outcomes> c_calls() {
  std::vector<Outcomes> outcomes;
#define ROW(...)                                                                       \
  ZU_RECORD_CALL(outcomes, zu_printf, zu_dprintf, zu_snprintf, zu_asprintf, writef_to_stdout, \
                 zu_writef, __VA_ARGS__);
#include "accepted_calls.inc"
#undef ROW
  return outcomes;
}
