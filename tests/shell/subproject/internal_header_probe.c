/* SPDX-License-Identifier: MIT */
/* Includes a header of the library's own: building it must fail, as it is not there to be
   found by the library's users. */
#include "zu_move.h"

int main(void) {
  return 0;
}
