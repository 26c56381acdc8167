// SPDX-License-Identifier: MIT
// Shared by the fuzz targets: the check that stops a run, and the tests' heap copy.
#ifndef ZU_FUZZ_FUZZ_SUPPORT_H
#define ZU_FUZZ_FUZZ_SUPPORT_H

#include <stdio.h>
#include <stdlib.h>

#include <initializer_list>
#include <string_view>

#include "heap_copy.h"

namespace zu_fuzz {

using zu_test::heap_copy;

// A named part of the input, shown when a check fails.
struct Shown {
  const char *name;
  std::string_view value;
};

// Stops the run when a check does not hold, saying what failed and on which input:
// require(ok, "wrong text", {{"nbr", nbr}, {"base", base}}).
inline void require(bool holds, const char *what, std::initializer_list<Shown> input) {
  if (holds) return;
  fprintf(stderr, "%s:", what);
  const char *separator = " ";
  for (const Shown &part : input) {
    fprintf(stderr, "%s%s '%.*s'", separator, part.name, static_cast<int>(part.value.size()),
            part.value.data());
    separator = ", ";
  }
  fputc('\n', stderr);
  abort();
}

}  // namespace zu_fuzz

#endif
