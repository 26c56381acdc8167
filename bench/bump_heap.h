// SPDX-License-Identifier: MIT
// A heap that costs next to nothing, for timing the engine's own work without the cost of
// malloc and free. The binary is linked with -Wl,--wrap=malloc,--wrap=free: while a
// BumpHeap lives, malloc hands out the next bytes of a fixed arena and free of one of its
// blocks does nothing; elsewhere both go to the C library.
#ifndef ZU_BENCH_BUMP_HEAP_H
#define ZU_BENCH_BUMP_HEAP_H

namespace zu_bench {

class BumpHeap {
 public:
  BumpHeap();
  ~BumpHeap();
  BumpHeap(const BumpHeap &) = delete;
  BumpHeap &operator=(const BumpHeap &) = delete;

  // Takes the arena back: every block of it is dead by then.
  void reset();
};

}  // namespace zu_bench

#endif
