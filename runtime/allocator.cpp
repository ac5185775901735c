#include "runtime/allocator.hpp"

#include <malloc.h>
#include <pthread.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace kelto::runtime {
namespace {

struct Trimmer {
    std::mutex mutex;
    std::condition_variable wake;
    std::chrono::milliseconds delay{};
    bool requested = false;
    bool started = false;
    std::size_t done = 0;
};

Trimmer& trimmer() {
    // Never destroyed: its thread waits on it until the process ends.
    static auto* const shared = new Trimmer;
    return *shared;
}

void trim_when_asked(Trimmer& trim) {
    pthread_setname_np(pthread_self(), "kelto-trim");
    std::unique_lock lock(trim.mutex);
    for (;;) {
        trim.wake.wait(lock, [&] { return trim.requested; });
        const auto delay = trim.delay;
        lock.unlock();
        std::this_thread::sleep_for(delay);
        lock.lock();
        // Asked for during the wait: this trim serves them.
        trim.requested = false;
        lock.unlock();
        // Releases the free pages inside every heap, not only at their ends.
        malloc_trim(0);
        lock.lock();
        ++trim.done;
    }
}

}  // namespace

void limit_heaps() {
    // Leaves the library's thresholds to follow the blocks freed, as setting them would not.
    mallopt(M_ARENA_MAX, kMostHeaps);
}

void trim_heaps_soon(std::chrono::milliseconds delay) {
    Trimmer& trim = trimmer();
    const std::lock_guard lock(trim.mutex);
    if (trim.requested) {
        return;
    }
    trim.requested = true;
    trim.delay = delay;
    if (!trim.started) {
        trim.started = true;
        std::thread(trim_when_asked, std::ref(trim)).detach();
        return;
    }
    trim.wake.notify_one();
}

void note_body_size(std::size_t bytes) {
    if (bytes >= kLargeBlockBytes) {
        trim_heaps_soon();
    }
}

std::size_t heap_trims_done() {
    Trimmer& trim = trimmer();
    const std::lock_guard lock(trim.mutex);
    return trim.done;
}

bool heap_trim_pending() {
    Trimmer& trim = trimmer();
    const std::lock_guard lock(trim.mutex);
    return trim.requested;
}

}  // namespace kelto::runtime
