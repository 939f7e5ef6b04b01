#include "platform/LargeBufferHeap.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::atomic<int> Holders{0};

#if defined(__GLIBC__)
// The largest block the allocator agrees to keep on the heap on 64 bits.
constexpr int KeptBlockBytes = 32 * 1024 * 1024;
// Freed space at the heap's top is handed back only beyond this.
constexpr int KeptTopBytes = 128 * 1024 * 1024;
// The allocator's own starting values for both.
constexpr int DefaultBytes = 128 * 1024;
#endif

} // namespace

TLargeBufferHeap::TLargeBufferHeap()
{
  if (Holders.fetch_add(1) != 0)
    return;
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, KeptBlockBytes);
  mallopt(M_TRIM_THRESHOLD, KeptTopBytes);
#endif
}

TLargeBufferHeap::~TLargeBufferHeap()
{
  if (Holders.fetch_sub(1) != 1)
    return;
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, DefaultBytes);
  mallopt(M_TRIM_THRESHOLD, DefaultBytes);
  malloc_trim(0);
#endif
}

void TLargeBufferHeap::GiveBack()
{
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}
