#pragma once

// Hands the free pages of the allocator's heaps back to the system now. A
// long print frees as much as it allocates on every sheet, and the small
// blocks that settle among the freed ones would otherwise keep more and more
// pages in use. Changes none of the allocator's settings.
void GiveBackFreeMemory();

// Lets the allocator serve blocks of up to 18 MB from its heap and keep twice
// that free at the heap's top, by its own rule for a large block freed; its
// settings stay as they were. A PDF document takes and frees two 16 MB
// buffers for every page it writes: with only as much kept as those two
// take, the heap handed them back to the system at every page and every
// page of memory they touched faulted in anew, most of what writing a sheet
// cost. GiveBackFreeMemory still hands free pages back.
void KeepLargeBlocksOnTheHeap();
