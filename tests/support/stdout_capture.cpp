// SPDX-License-Identifier: MIT
#include "stdout_capture.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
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

// The sizes of the first writes a counter sees: a fixed table, for the wrapper must not
// allocate.
constexpr int kLoggedWrites = 256;

struct Counted {
  bool counting;
  int fd;  // any number, -1 too: a call may write to a descriptor that is not open
  int write_calls;
  int multi_byte_writes;
  int short_writes;
  int interrupted_writes;
  bool limited;  // each write takes at most `most` bytes; none, and fails nothing, for 0
  size_t most;
  size_t sizes[kLoggedWrites];
  char *room;  // the seam keeps the bytes itself when not null
  size_t room_size;
  size_t kept;
};

Counted counted{};

}  // namespace

extern "C" ssize_t __wrap_write(int fd, const void *buffer, size_t count) {
  if (state.capturing && fd == STDOUT_FILENO) {
    state.write_calls++;
    if (count != 1) state.multi_byte_writes++;
  }
  const bool counting = counted.counting && fd == counted.fd;
  if (counting) {
    if (counted.write_calls < kLoggedWrites) counted.sizes[counted.write_calls] = count;
    counted.write_calls++;
    if (count != 1) counted.multi_byte_writes++;
  }
  const size_t asked = counting && counted.limited && count > counted.most ? counted.most : count;
  ssize_t written = 0;
  if (counting && counted.room != nullptr) {
    // The bytes beyond the room are counted and dropped: kept_bytes shows the excess.
    if (counted.kept < counted.room_size) {
      const size_t fits = counted.room_size - counted.kept;
      memcpy(counted.room + counted.kept, buffer, asked < fits ? asked : fits);
    }
    counted.kept += asked;
    written = static_cast<ssize_t>(asked);
  } else if (asked > 0 || count == 0) {
    written = __real_write(fd, buffer, asked);
  }
  // Read, never written: the caller sees the errno of the real call.
  if (counting && written >= 0 && static_cast<size_t>(written) < count) counted.short_writes++;
  if (counting && written < 0 && errno == EINTR) counted.interrupted_writes++;
  return written;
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
  counted = Counted{};
  counted.fd = fd;
  counted.counting = true;
}

WriteCounter::~WriteCounter() { counted = Counted{}; }
int WriteCounter::write_calls() const { return counted.write_calls; }
int WriteCounter::multi_byte_writes() const { return counted.multi_byte_writes; }
void WriteCounter::take_at_most(size_t bytes) {
  counted.limited = true;
  counted.most = bytes;
}
void WriteCounter::keep_in(char *room, size_t size) {
  counted.room = room;
  counted.room_size = size;
  counted.kept = 0;
}
size_t WriteCounter::kept_bytes() const { return counted.kept; }
int WriteCounter::short_writes() const { return counted.short_writes; }
int WriteCounter::interrupted_writes() const { return counted.interrupted_writes; }

std::vector<size_t> WriteCounter::sizes() const {
  const int logged = counted.write_calls < kLoggedWrites ? counted.write_calls : kLoggedWrites;
  return std::vector<size_t>(counted.sizes, counted.sizes + logged);
}

}  // namespace zu_test
