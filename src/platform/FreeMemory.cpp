#include "platform/FreeMemory.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void GiveBackFreeMemory()
{
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void KeepLargeBlocksOnTheHeap()
{
#if defined(__GLIBC__)
  // A mapped block freed raises the size the heap serves to its own, and
  // what the top keeps to twice that. Untouched, it costs no memory.
  constexpr size_t LargestHeapBlock = 18 * 1024 * 1024;
  void* volatile Block = std::malloc(LargestHeapBlock);
  std::free(Block);
#endif
}
