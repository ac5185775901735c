#include "runtime/allocator.hpp"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>

namespace kelto::runtime {
namespace {

// Keeps the compiler from pairing a malloc with its free and leaving both out.
void* allocate(std::size_t size) {
    void* block = std::malloc(size);
    asm volatile("" : : "g"(block) : "memory");
    return block;
}

std::size_t mapped_bytes() {
    return mallinfo2().hblkhd;
}

TEST(Allocator, LargeBlocksStayMappedAfterALargeBlockIsFreed) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers bring allocators of their own";
#endif
    return_large_blocks_to_the_system();
    constexpr std::size_t kSize = 1 << 20;
    std::free(allocate(kSize));
    // Left to itself the library would now take a block this size from the heap.
    const std::size_t before = mapped_bytes();
    void* block = allocate(kSize);
    EXPECT_GE(mapped_bytes(), before + kSize);
    std::free(block);
    EXPECT_EQ(mapped_bytes(), before);
}

}  // namespace
}  // namespace kelto::runtime
