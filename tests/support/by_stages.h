// SPDX-License-Identifier: MIT
// The family's destinations driven by the stages themselves (print_by_stages): the
// reference that the engine behind zu_printf and its family is held to. Each form does
// around its words what the routine of its name does; the stages allocate every text of a
// word, so each of their allocations can be made to fail.
#ifndef ZU_TESTS_BY_STAGES_H
#define ZU_TESTS_BY_STAGES_H

#include <stdarg.h>
#include <stdlib.h>
#include <unistd.h>

#include "libzu.h"
#include "zu_printf.h"

namespace zu_test {

inline int stages_vdprintf(int fd, const char *format, va_list ap) {
  zu::detail::Output to_fd;
  to_fd.put = zu::detail::put_to_fd;
  to_fd.fd = fd;
  return zu::detail::print_by_stages(&to_fd, format, ap);
}

inline int stages_vsnprintf(char *buf, size_t n, const char *format, va_list ap) {
  zu::detail::Output to_buffer;
  to_buffer.put = zu::detail::put_in_buffer;
  to_buffer.buffer = buf;
  to_buffer.capacity = n;
  const int result = zu::detail::print_by_stages(&to_buffer, format, ap);
  if (n > 0) buf[to_buffer.stored] = '\0';
  return result;
}

// *out: a block of the bytes and a NUL, which the caller frees; null on -1.
inline int stages_vasprintf(char **out, const char *format, va_list ap) {
  zu::detail::Output to_block;
  to_block.put = zu::detail::put_in_growing_block;
  int result = zu::detail::print_by_stages(&to_block, format, ap);
  // An empty output has made no block yet.
  if (result >= 0 && to_block.buffer == nullptr) {
    to_block.buffer = static_cast<char *>(malloc(1));
    if (to_block.buffer == nullptr) result = -1;
  }
  if (result < 0) {
    free(to_block.buffer);
    *out = nullptr;
    return -1;
  }
  to_block.buffer[to_block.stored] = '\0';
  *out = to_block.buffer;
  return result;
}

inline int stages_vcbprintf(zu_put_function put, void *context, const char *format, va_list ap) {
  zu::detail::Output to_callback;
  to_callback.put = zu::detail::put_to_callback;
  to_callback.callback = put;
  to_callback.context = context;
  return zu::detail::print_by_stages(&to_callback, format, ap);
}

inline int stages_dprintf(int fd, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  const int result = stages_vdprintf(fd, format, ap);
  va_end(ap);
  return result;
}

inline int stages_printf(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  const int result = stages_vdprintf(STDOUT_FILENO, format, ap);
  va_end(ap);
  return result;
}

inline int stages_snprintf(char *buf, size_t n, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  const int result = stages_vsnprintf(buf, n, format, ap);
  va_end(ap);
  return result;
}

inline int stages_cbprintf(zu_put_function put, void *context, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  const int result = stages_vcbprintf(put, context, format, ap);
  va_end(ap);
  return result;
}

}  // namespace zu_test

#endif
