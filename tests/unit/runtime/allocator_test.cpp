#include "runtime/allocator.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace kelto::runtime {
namespace {

using namespace std::chrono_literals;

// Keeps the compiler from pairing a malloc with its free and leaving both out.
void* allocate(std::size_t size) {
    void* block = std::malloc(size);
    asm volatile("" : : "g"(block) : "memory");
    return block;
}

std::size_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Waits for the trim thread, not for a time: the deadline only keeps a broken one from hanging.
bool wait_for_trims(std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (heap_trims_done() < count) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

void wait_until_no_trim_pending() {
    const std::size_t trims = heap_trims_done();
    if (heap_trim_pending()) {
        ASSERT_TRUE(wait_for_trims(trims + 1));
    }
}

// The heaps the C library has made, as its own report lists them.
std::size_t heap_count() {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    malloc_info(0, report);
    std::fclose(report);
    const std::string listing(text, size);
    std::free(text);
    std::size_t count = 0;
    for (auto at = listing.find("<heap nr="); at != std::string::npos;
         at = listing.find("<heap nr=", at + 1)) {
        ++count;
    }
    return count;
}

TEST(Allocator, ThreadsShareTheHeapsOnceLimited) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers bring allocators of their own";
#endif
    limit_heaps();
    // Heaps made before (by other tests in this process) stay; no more are made.
    const std::size_t before = heap_count();
    // Threads that allocate at the same time would each get a heap of their own.
    constexpr int kThreads = 8;
    std::latch allocated(kThreads);
    std::latch done(1);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            void* block = allocate(4096);
            allocated.count_down();
            done.wait();
            std::free(block);
        });
    }
    allocated.wait();
    const std::size_t heaps = heap_count();
    done.count_down();
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_LE(heaps, std::max(before, static_cast<std::size_t>(kMostHeaps)));
}

TEST(Allocator, FreedHeapPagesGoBackToTheSystemAfterALargeBody) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers bring allocators of their own";
#endif
    wait_until_no_trim_pending();
    // 32 MiB in heap-sized blocks, each between two that stay, so that what is freed lies inside
    // the heap, where freeing alone gives nothing back.
    constexpr std::size_t kBlock = 64 * 1024;
    constexpr std::size_t kBlocks = 512;
    std::vector<void*> freed;
    std::vector<void*> kept;
    for (std::size_t i = 0; i < kBlocks; ++i) {
        for (auto* blocks : {&kept, &freed}) {
            blocks->push_back(allocate(kBlock));
            std::memset(blocks->back(), 1, kBlock);
        }
    }
    kept.push_back(allocate(kBlock));
    for (void* block : freed) {
        std::free(block);
    }
    const std::size_t held = resident_bytes();
    const std::size_t trims = heap_trims_done();

    note_body_size(kLargeBlockBytes);

    ASSERT_TRUE(wait_for_trims(trims + 1));
    EXPECT_LT(resident_bytes() + kBlocks * kBlock * 3 / 4, held);
    for (void* block : kept) {
        std::free(block);
    }
}

TEST(Allocator, OnlyLargeBodiesAskForATrim) {
    wait_until_no_trim_pending();
    note_body_size(0);
    note_body_size(kLargeBlockBytes - 1);
    EXPECT_FALSE(heap_trim_pending());
    const std::size_t trims = heap_trims_done();
    note_body_size(kLargeBlockBytes);
    EXPECT_TRUE(heap_trim_pending() || heap_trims_done() > trims);
    ASSERT_TRUE(wait_for_trims(trims + 1));
}

TEST(Allocator, RequestsWhileATrimIsPendingShareIt) {
    wait_until_no_trim_pending();
    const std::size_t trims = heap_trims_done();
    for (int i = 0; i < 3; ++i) {
        trim_heaps_soon(100ms, 100ms);
    }
    ASSERT_TRUE(wait_for_trims(trims + 1));
    EXPECT_EQ(heap_trims_done(), trims + 1);
    EXPECT_FALSE(heap_trim_pending());
    // A request after the trim gets one of its own.
    trim_heaps_soon(0ms, 0ms);
    EXPECT_TRUE(wait_for_trims(trims + 2));
}

TEST(Allocator, LargeBodiesThatDoNotStopStillGetATrim) {
    wait_until_no_trim_pending();
    const std::size_t trims = heap_trims_done();
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Each request comes well within the quiet time of the one before.
    while (heap_trims_done() == trims && std::chrono::steady_clock::now() < deadline) {
        trim_heaps_soon(1000ms, 200ms);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GT(heap_trims_done(), trims);
}

}  // namespace
}  // namespace kelto::runtime
