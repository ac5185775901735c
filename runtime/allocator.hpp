#pragma once
#include <cstddef>

namespace kelto::runtime {

// Blocks of this size and more are mapped for themselves and unmapped when freed.
inline constexpr std::size_t kLargeBlockBytes = 128 * 1024;

// Makes every large block go back to the system when it is freed. By default the C library
// raises its threshold for that to the size of each large block freed, up to 32 MiB, so that
// later bodies of a megabyte or so come from the heap of whichever worker thread handles them;
// those heaps keep what is freed and fragment, and a host that answers large calls for hours
// grows by tens of MiB an hour without holding anything more. Call once, early in `run`.
void return_large_blocks_to_the_system();

}  // namespace kelto::runtime
