// SPDX-License-Identifier: MIT
#include "heap_recorder.h"

#include <errno.h>
#include <stdlib.h>

#include <atomic>
#include <cassert>

extern "C" void *__real_malloc(size_t size);
extern "C" void __real_free(void *block);
extern "C" void *__real_realloc(void *block, size_t size);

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

// The heap calls made while a signal handler runs: lock-free atomics only, so that the
// wrappers stay async-signal-safe on this path, whatever the handler interrupted.
std::atomic<bool> handler_running{false};
std::atomic<int> handler_heap_calls{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

bool count_if_in_handler() {
  if (!handler_running.load(std::memory_order_relaxed)) return false;
  handler_heap_calls.fetch_add(1, std::memory_order_relaxed);
  return true;
}

// What a handler allocates comes from here, never from the allocator that it may have
// interrupted, where a second entry could deadlock or tear its lists: so a handler that
// makes heap calls fails its count, and nothing else. Emptied when the next handler
// enters; handlers do not nest. A block too large for what is left is refused.
constexpr size_t kHandlerArenaBytes = 1 << 16;
alignas(16) unsigned char handler_arena[kHandlerArenaBytes];
size_t handler_arena_used = 0;

void *take_from_handler_arena(size_t size) {
  const size_t rounded = (size + 15) & ~size_t{15};
  if (rounded > kHandlerArenaBytes - handler_arena_used) {
    errno = ENOMEM;
    return nullptr;
  }
  void *block = handler_arena + handler_arena_used;
  handler_arena_used += rounded;
  return block;
}

bool in_handler_arena(const void *block) {
  const auto *byte = static_cast<const unsigned char *>(block);
  return byte >= handler_arena && byte < handler_arena + kHandlerArenaBytes;
}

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

// An allocation of size bytes counted and logged: true, with ENOMEM as the real allocator
// reports it (a caller may pass the cause on), when it is the one that fail_at asked for.
bool fails_when_counted(size_t size) {
  const int index = state.allocations++;
  if (index < kMaxLogged) {
    state.logged_sizes[index] = size;
    state.logged_stamps[index] = state.clock == nullptr ? 0 : state.clock();
  }
  if (state.fail_at == 0 || index + 1 != state.fail_at) return false;
  state.injected = true;
  errno = ENOMEM;
  return true;
}

}  // namespace

extern "C" void *__wrap_malloc(size_t size) {
  if (count_if_in_handler()) return take_from_handler_arena(size);
  if (!state.recording) return __real_malloc(size);
  if (fails_when_counted(size)) return nullptr;
  void *block = __real_malloc(size);
  if (block == nullptr) return nullptr;
  assert(state.live_count < kMaxLive);
  state.live[state.live_count++] = {block, size};
  state.live_bytes += size;
  if (state.live_bytes > state.peak_bytes) state.peak_bytes = state.live_bytes;
  if (state.live_count > state.peak_blocks) state.peak_blocks = state.live_count;
  return block;
}

// An allocation of its own, which fail_at counts and can fail, the block left whole then;
// the block it grows or moves is the same live block, of its new size.
extern "C" void *__wrap_realloc(void *block, size_t size) {
  if (block == nullptr) return __wrap_malloc(size);
  // A handler has no business growing a block: counted, and refused.
  if (count_if_in_handler()) return nullptr;
  const int i = find_live(block);
  if (!state.recording || i < 0) return __real_realloc(block, size);
  if (fails_when_counted(size)) return nullptr;
  void *moved = __real_realloc(block, size);
  if (moved == nullptr) return nullptr;
  state.live_bytes = state.live_bytes - state.live[i].size + size;
  state.live[i] = {moved, size};
  if (state.live_bytes > state.peak_bytes) state.peak_bytes = state.live_bytes;
  return moved;
}

extern "C" void __wrap_free(void *block) {
  count_if_in_handler();
  if (in_handler_arena(block)) return;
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

void HandlerHeapCalls::enter() {
  handler_arena_used = 0;
  handler_running.store(true, std::memory_order_relaxed);
}
void HandlerHeapCalls::leave() { handler_running.store(false, std::memory_order_relaxed); }
int HandlerHeapCalls::count() { return handler_heap_calls.load(std::memory_order_relaxed); }

}  // namespace zu_test
