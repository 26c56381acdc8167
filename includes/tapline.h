/* SPDX-License-Identifier: MIT */
/* The programs' shared header: the system's signal and process declarations, and the
 * library. */
#ifndef TAPLINE_H
#define TAPLINE_H

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include "libzu.h"

#endif
