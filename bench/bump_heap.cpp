// SPDX-License-Identifier: MIT
#include "bump_heap.h"

#include <stddef.h>
#include <stdlib.h>

extern "C" void *__real_malloc(size_t size);
extern "C" void __real_free(void *block);

namespace {

// Far more than the words of one benchmark iteration take.
constexpr size_t kArenaSize = 1 << 20;

alignas(16) char arena[kArenaSize];
bool active;
size_t used;

bool in_arena(const void *block) {
  const auto *byte = static_cast<const char *>(block);
  return byte >= arena && byte < arena + kArenaSize;
}

}  // namespace

extern "C" void *__wrap_malloc(size_t size) {
  if (!active) return __real_malloc(size);
  // Blocks stay 16-byte aligned, as the C library's are.
  const size_t rounded = (size + 15) & ~static_cast<size_t>(15);
  if (rounded > kArenaSize - used) abort();
  void *block = arena + used;
  used += rounded;
  return block;
}

extern "C" void __wrap_free(void *block) {
  if (!in_arena(block)) __real_free(block);
}

namespace zu_bench {

BumpHeap::BumpHeap() {
  used = 0;
  active = true;
}
BumpHeap::~BumpHeap() {
  active = false;
}
void BumpHeap::reset() {
  used = 0;
}

}  // namespace zu_bench
