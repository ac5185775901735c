#pragma once
#include <chrono>
#include <cstddef>

namespace kelto::runtime {

// Blocks of this size and more are large: a body or an answer of this size asks for a trim.
inline constexpr std::size_t kLargeBlockBytes = 128 * 1024;

// Heaps the C library makes at most: the main thread's and one that the worker threads share.
inline constexpr int kMostHeaps = 2;

// Keeps the C library to `kMostHeaps` heaps. Each heap keeps the free space at its end up to the
// library's trim threshold, which follows the largest block freed and which a trim leaves alone
// in all but the main thread's heap: with a heap per worker thread the host held about 25 MiB
// more under a long mix of calls, and answered no more of them. Call once, early in `run`,
// before other threads start.
void limit_heaps();

// A trim comes once large bodies have stopped for `kTrimQuiet`, or `kTrimLongest` after the first
// of a run of them that does not stop: a burst of large calls reuses the blocks its first call
// freed, each trim costs the next large body its pages again, and a long run of large bodies
// still gives back what is free every few seconds.
inline constexpr std::chrono::milliseconds kTrimQuiet{1000};
inline constexpr std::chrono::milliseconds kTrimLongest{5000};

// Gives what the C library's heaps hold free back to the system a moment after large bodies were
// handled, on a thread of its own. The library keeps freed megabyte blocks in the heap that took
// them (its threshold for mapping a block by itself rises to the size of each large block
// freed), which is what makes the next large body cheap; but the heaps fragment, and a host that
// answers large calls for hours would keep growing without holding anything more. Safe from any
// thread; costs a lock.
void trim_heaps_soon(std::chrono::milliseconds quiet = kTrimQuiet,
                     std::chrono::milliseconds longest = kTrimLongest);

// A body, an answer or a message of `bytes` was handled: a large one asks for a trim soon.
void note_body_size(std::size_t bytes);

// Trims of the heaps done so far, and whether one has been asked for and not begun.
std::size_t heap_trims_done();
bool heap_trim_pending();

}  // namespace kelto::runtime
