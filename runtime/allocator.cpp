#include "runtime/allocator.hpp"

#include <malloc.h>

namespace kelto::runtime {

void return_large_blocks_to_the_system() {
    // Setting the threshold also ends its adjustment (and the trim threshold's).
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes));
}

}  // namespace kelto::runtime
