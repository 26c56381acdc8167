// SPDX-License-Identifier: MIT
// Types of a program's own for the calls of refused_calls.tsv, which each compile as the
// body of main(), where no namespace can be opened.
#ifndef ZU_FORMAT_CHECK_REFUSED_CALLS_TYPES_H
#define ZU_FORMAT_CHECK_REFUSED_CALLS_TYPES_H

#include <string>

namespace app {
// Text of its own: a std::string, and for an unscoped enumeration a C string.
struct point {
  int x;
};
inline std::string to_text(const point &p) {
  return std::to_string(p.x);
}
enum shade { dark };
inline const char *to_text(shade) {
  return "dark";
}
// A to_text that gives no text.
struct id {
  int n;
};
inline int to_text(const id &i) {
  return i.n;
}
// No to_text that argument-dependent lookup finds: the one below is in another namespace.
struct plain {
  int n;
};
}  // namespace app

std::string to_text(const app::plain &);

#endif
