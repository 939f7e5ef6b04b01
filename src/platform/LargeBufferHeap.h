#pragma once

// While one lives, blocks of up to 32 MB come from the heap and stay there
// when freed, instead of being mapped from the system and handed back on
// every allocation. Qt's PDF writer takes two 16 MB buffers for each page it
// compresses; mapping and unmapping them cost more than drawing the page.
// When the last one ends, the allocator's defaults return and the heap gives
// back what it kept.
class TLargeBufferHeap {
public:
  TLargeBufferHeap();
  ~TLargeBufferHeap();
  TLargeBufferHeap(const TLargeBufferHeap&) = delete;
  TLargeBufferHeap& operator=(const TLargeBufferHeap&) = delete;

  // Hands the heap's free pages back to the system now, the free top of the
  // calling thread's own heap included; small blocks settling between the
  // large ones would otherwise keep more and more pages in use.
  static void GiveBack();
};
