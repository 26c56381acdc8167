// SPDX-License-Identifier: MIT
#include "heap_recorder.h"

#include <errno.h>
#include <stdlib.h>

#include <cassert>

extern "C" void *__real_malloc(size_t size);
extern "C" void __real_free(void *block);

namespace {

// Fixed tables: the wrappers must not allocate themselves.
constexpr int kMaxLive = 1 << 14;
constexpr int kMaxLogged = 1 << 16;

struct Block {
  void *address;
  size_t size;
};

struct State {
  bool recording;
  int fail_at;
  bool injected;
  int allocations;
  int frees;
  Block live[kMaxLive];
  int live_count;
  size_t live_bytes;
  size_t peak_bytes;
  int peak_blocks;
  long (*clock)();
  size_t logged_sizes[kMaxLogged];
  long logged_stamps[kMaxLogged];
};

State state;

// Counters only: the tables are large and need no clearing.
void reset(bool recording) {
  state.recording = recording;
  state.fail_at = 0;
  state.injected = false;
  state.allocations = 0;
  state.frees = 0;
  state.live_count = 0;
  state.live_bytes = 0;
  state.peak_bytes = 0;
  state.peak_blocks = 0;
  state.clock = nullptr;
}

int find_live(const void *block) {
  for (int i = 0; i < state.live_count; i++) {
    if (state.live[i].address == block) return i;
  }
  return -1;
}

}  // namespace

extern "C" void *__wrap_malloc(size_t size) {
  if (!state.recording) return __real_malloc(size);
  const int index = state.allocations++;
  if (index < kMaxLogged) {
    state.logged_sizes[index] = size;
    state.logged_stamps[index] = state.clock == nullptr ? 0 : state.clock();
  }
  if (state.fail_at != 0 && index + 1 == state.fail_at) {
    state.injected = true;
    // As the real one reports it: a caller may pass the cause on.
    errno = ENOMEM;
    return nullptr;
  }
  void *block = __real_malloc(size);
  if (block == nullptr) return nullptr;
  assert(state.live_count < kMaxLive);
  state.live[state.live_count++] = {block, size};
  state.live_bytes += size;
  if (state.live_bytes > state.peak_bytes) state.peak_bytes = state.live_bytes;
  if (state.live_count > state.peak_blocks) state.peak_blocks = state.live_count;
  return block;
}

extern "C" void __wrap_free(void *block) {
  const int i = block == nullptr ? -1 : find_live(block);
  if (i >= 0) {
    state.frees++;
    state.live_bytes -= state.live[i].size;
    state.live[i] = state.live[--state.live_count];
  }
  __real_free(block);
}

namespace zu_test {

HeapRecorder::HeapRecorder() {
  assert(!state.recording && state.live_count == 0);
  reset(true);
}

// Blocks still live belong to the test now; they are forgotten, not freed.
HeapRecorder::~HeapRecorder() { reset(false); }

void HeapRecorder::fail_at(int n) { state.fail_at = n == 0 ? 0 : state.allocations + n; }
bool HeapRecorder::failure_injected() const { return state.injected; }
int HeapRecorder::allocations() const { return state.allocations; }
size_t HeapRecorder::size_of(int i) const {
  assert(i >= 0 && i < state.allocations && i < kMaxLogged);
  return state.logged_sizes[i];
}
int HeapRecorder::frees() const { return state.frees; }
int HeapRecorder::live_blocks() const { return state.live_count; }
size_t HeapRecorder::live_bytes() const { return state.live_bytes; }
size_t HeapRecorder::peak_bytes() const { return state.peak_bytes; }
int HeapRecorder::peak_blocks() const { return state.peak_blocks; }
void HeapRecorder::stamp_with(long (*clock)()) { state.clock = clock; }
long HeapRecorder::stamp_of(int i) const {
  assert(i >= 0 && i < state.allocations && i < kMaxLogged);
  return state.logged_stamps[i];
}
bool HeapRecorder::is_live(const void *block) const { return find_live(block) >= 0; }
size_t HeapRecorder::size_of_block(const void *block) const {
  const int i = find_live(block);
  return i < 0 ? 0 : state.live[i].size;
}

}  // namespace zu_test
