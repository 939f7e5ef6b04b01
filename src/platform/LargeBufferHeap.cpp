#include "platform/LargeBufferHeap.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Holders counts the heaps alive; the lock keeps a change of the allocator's
// settings by one thread from undoing another's.
std::mutex SettingsLock;
int Holders = 0;

#if defined(__GLIBC__)
// The largest block the allocator agrees to keep on the heap on 64 bits.
constexpr int KeptBlockBytes = 32 * 1024 * 1024;
// Freed space at the heap's top is handed back only beyond this.
constexpr int KeptTopBytes = 128 * 1024 * 1024;
// The allocator's own starting values for both.
constexpr int DefaultBytes = 128 * 1024;

// A thread's own heap hands back the free space at its top only when a large
// block is freed while that space is beyond the trim threshold, and
// malloc_trim leaves it alone: a layout thread's top would keep every page it
// ever touched, more of them the longer the print. With the threshold lowered
// for a moment, freeing one such block hands the top back.
void GiveBackThreadTop()
{
  mallopt(M_TRIM_THRESHOLD, DefaultBytes);
  void* volatile Block = malloc(2 * DefaultBytes);
  free(Block);
  mallopt(M_TRIM_THRESHOLD, KeptTopBytes);
}
#endif

} // namespace

TLargeBufferHeap::TLargeBufferHeap()
{
  const std::lock_guard<std::mutex> Hold(SettingsLock);
  if (Holders++ != 0)
    return;
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, KeptBlockBytes);
  mallopt(M_TRIM_THRESHOLD, KeptTopBytes);
#endif
}

TLargeBufferHeap::~TLargeBufferHeap()
{
  const std::lock_guard<std::mutex> Hold(SettingsLock);
  if (--Holders != 0)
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
  const std::lock_guard<std::mutex> Hold(SettingsLock);
  if (Holders != 0)
    GiveBackThreadTop();
#endif
}
