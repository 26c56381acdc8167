// SPDX-License-Identifier: MIT
#include "stdout_capture.h"

#include <stdio.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cassert>

extern "C" ssize_t __real_write(int fd, const void *buffer, size_t count);

namespace {

struct State {
  bool capturing;
  int saved_stdout;
  int file;
  int write_calls;
  int multi_byte_writes;
};

State state;

struct Counted {
  bool counting;
  int fd;  // any number, -1 too: a call may write to a descriptor that is not open
  int write_calls;
  int multi_byte_writes;
};

Counted counted{false, -1, 0, 0};

}  // namespace

extern "C" ssize_t __wrap_write(int fd, const void *buffer, size_t count) {
  if (state.capturing && fd == STDOUT_FILENO) {
    state.write_calls++;
    if (count != 1) state.multi_byte_writes++;
  }
  if (counted.counting && fd == counted.fd) {
    counted.write_calls++;
    if (count != 1) counted.multi_byte_writes++;
  }
  return __real_write(fd, buffer, count);
}

namespace zu_test {

StdoutCapture::StdoutCapture() {
  assert(!state.capturing);
  fflush(stdout);
  state = State{true, dup(STDOUT_FILENO), memfd_create("stdout", 0), 0, 0};
  assert(state.saved_stdout >= 0 && state.file >= 0);
  dup2(state.file, STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture() {
  dup2(state.saved_stdout, STDOUT_FILENO);
  close(state.saved_stdout);
  close(state.file);
  state = State{};
}

std::string file_contents(int fd) {
  std::string text;
  char chunk[4096];
  for (off_t at = 0;;) {
    const ssize_t n = pread(fd, chunk, sizeof chunk, at);
    if (n <= 0) return text;
    text.append(chunk, static_cast<size_t>(n));
    at += n;
  }
}

std::string StdoutCapture::bytes() const { return file_contents(state.file); }

int StdoutCapture::write_calls() const { return state.write_calls; }
long StdoutCapture::calls_so_far() { return state.write_calls; }
int StdoutCapture::multi_byte_writes() const { return state.multi_byte_writes; }

WriteCounter::WriteCounter(int fd) {
  assert(!counted.counting);
  counted = Counted{true, fd, 0, 0};
}

WriteCounter::~WriteCounter() { counted = Counted{false, -1, 0, 0}; }
int WriteCounter::write_calls() const { return counted.write_calls; }
int WriteCounter::multi_byte_writes() const { return counted.multi_byte_writes; }

}  // namespace zu_test
