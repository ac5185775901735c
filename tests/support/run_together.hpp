#pragma once
// Runs `body(index)` on `count` threads that all start at once, so that their work overlaps as
// much as it can, and returns when every thread has ended.
#include <barrier>
#include <cstddef>
#include <thread>
#include <vector>

namespace kelto::test {

template <class Body>
void run_together(int count, Body body) {
    std::barrier start(count);
    std::vector<std::jthread> threads;
    threads.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        threads.emplace_back([&start, &body, index] {
            start.arrive_and_wait();
            body(index);
        });
    }
}

}  // namespace kelto::test
