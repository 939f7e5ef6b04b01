#pragma once

// Hands the free pages of the allocator's heaps back to the system now. A
// long print frees as much as it allocates on every sheet, and the small
// blocks that settle among the freed ones would otherwise keep more and more
// pages in use. Changes none of the allocator's settings.
void GiveBackFreeMemory();
