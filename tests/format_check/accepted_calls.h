// SPDX-License-Identifier: MIT
// What each call of accepted_calls.inc gives: its result and its bytes, from each of the
// destinations of the family: standard output and a file, a byte at a time and the whole
// text at once, a buffer and a new string.
#ifndef ZU_FORMAT_CHECK_ACCEPTED_CALLS_H
#define ZU_FORMAT_CHECK_ACCEPTED_CALLS_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

enum shade { light, dark };
inline char shared_text[] = "mutable";
inline int shared_number = 7;

struct Outcome {
  int result;
  std::string bytes;
  bool operator==(const Outcome &) const = default;
};

struct Outcomes {
  Outcome printed, dprinted, stored, allocated, printed_whole, written_whole;
  bool operator==(const Outcomes &) const = default;
};

std::vector<Outcomes> cpp_calls();
std::vector<Outcomes> c_calls();

inline std::string file_contents(FILE *file) {
  std::string bytes;
  rewind(file);
  for (int c; (c = fgetc(file)) != EOF;) bytes += static_cast<char>(c);
  fclose(file);
  return bytes;
}

// call(fd) writes to a temporary file.
template <class Call>
Outcome written_to_file(Call call) {
  FILE *file = tmpfile();
  const int result = call(fileno(file));
  return {result, file_contents(file)};
}

// call() writes to file descriptor 1, sent to a temporary file while it runs.
template <class Call>
Outcome written_to_stdout(Call call) {
  FILE *file = tmpfile();
  const int saved = dup(1);
  dup2(fileno(file), 1);
  const int result = call();
  dup2(saved, 1);
  close(saved);
  return {result, file_contents(file)};
}

// call(buf, n) stores in a buffer; the stored bytes are result of them (NUL bytes of a %c
// of 0 included), or the string it holds after a failure.
template <class Call>
Outcome stored_in_buffer(Call call) {
  char buf[256];
  memset(buf, '#', sizeof buf);
  const int result = call(buf, sizeof buf);
  const size_t length = result < 0 ? strlen(buf) : static_cast<size_t>(result);
  return {result, std::string(buf, length < sizeof buf ? length : sizeof buf - 1)};
}

// call(&out) allocates.
template <class Call>
Outcome allocated(Call call) {
  char *out = nullptr;
  const int result = call(&out);
  Outcome outcome{result, out == nullptr ? "" : std::string(out, static_cast<size_t>(result))};
  free(out);
  return outcome;
}

// One row of the table, made with the routines given: print_ writes the whole text to
// standard output, writef_ to a file descriptor.
#define ZU_RECORD_CALL(outcomes, printf_, dprintf_, snprintf_, asprintf_, print_, writef_, ...) \
  outcomes.push_back(                                                                           \
      {written_to_stdout([&] { return printf_(__VA_ARGS__); }),                                 \
       written_to_file([&](int fd) { return dprintf_(fd, __VA_ARGS__); }),                      \
       stored_in_buffer([&](char *buf, size_t n) { return snprintf_(buf, n, __VA_ARGS__); }),   \
       allocated([&](char **out) { return asprintf_(out, __VA_ARGS__); }),                      \
       written_to_stdout([&] { return print_(__VA_ARGS__); }),                                  \
       written_to_file([&](int fd) { return writef_(fd, __VA_ARGS__); })})

#endif
