// SPDX-License-Identifier: MIT
// Records the heap traffic of the code linked into a test binary and can make the Nth
// allocation fail. The binary is linked with -Wl,--wrap=malloc,--wrap=free,--wrap=realloc,
// so every malloc, realloc and free of the library and of the test itself passes through
// here; a realloc counts as an allocation.
#ifndef ZU_TESTS_HEAP_RECORDER_H
#define ZU_TESTS_HEAP_RECORDER_H

#include <stddef.h>

namespace zu_test {

// Records from construction to destruction; one recorder at a time.
class HeapRecorder {
 public:
  HeapRecorder();
  ~HeapRecorder();
  HeapRecorder(const HeapRecorder &) = delete;
  HeapRecorder &operator=(const HeapRecorder &) = delete;

  // The nth malloc or realloc from now on (1 for the next one) returns null; 0 fails none.
  void fail_at(int n);
  // Whether the failure asked for by fail_at has been injected.
  bool failure_injected() const;

  int allocations() const;        // mallocs asked for while recording, failed ones included
  size_t size_of(int i) const;    // size asked for by the i-th of them, from 0
  int frees() const;              // frees of blocks allocated while recording
  int live_blocks() const;        // blocks allocated while recording and not freed
  size_t live_bytes() const;
  size_t peak_bytes() const;      // highest live_bytes seen
  int peak_blocks() const;        // highest live_blocks seen
  bool is_live(const void *block) const;
  // Stamps every malloc from now on with clock(), read when it is asked for.
  void stamp_with(long (*clock)());
  long stamp_of(int i) const;     // the stamp of the i-th malloc, from 0
  size_t size_of_block(const void *block) const;  // 0 when the block is not live
};

// Counts the mallocs and frees made between enter() and leave(), for a signal handler to
// bracket its own work with: all three are async-signal-safe, and so are the mallocs and
// frees counted, which a fixed arena serves, never the allocator the handler interrupted.
// The rest of the recorder is not, and no recorder may run while the handler can.
struct HandlerHeapCalls {
  static void enter();
  static void leave();
  static int count();  // since the program started
};

// The heap of one call: the most bytes and blocks it held at once, and the blocks it left.
struct HeapUse {
  size_t peak_bytes;
  int peak_blocks;
  int live_blocks;
};

template <typename Call>
HeapUse heap_use_of(Call &&call) {
  const HeapRecorder heap;
  call();
  return {heap.peak_bytes(), heap.peak_blocks(), heap.live_blocks()};
}

}  // namespace zu_test

#endif
