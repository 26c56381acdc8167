// SPDX-License-Identifier: MIT
// Included last by a test whose calls use this format language, and by the tests' printf
// support: the compiler's printf checks know the C library's, so they would warn on correct
// formats ('%5%', the space flag on u and x, the '0' flag on p and s, a null %s), on the
// ones that fail on purpose and on the formats handed over at run time. Turns those checks
// off for the rest of the file.
#ifndef ZU_TESTS_UNCHECKED_FORMATS_H
#define ZU_TESTS_UNCHECKED_FORMATS_H

#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wformat-overflow"
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif

#endif
