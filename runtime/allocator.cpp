#include "runtime/allocator.hpp"

#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kelto::runtime {
namespace {

using Clock = std::chrono::steady_clock;

struct Trimmer {
    std::mutex mutex;
    std::condition_variable wake;
    // The trim is due at the earlier of the two.
    Clock::time_point quiet_until{};
    Clock::time_point latest{};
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
        for (auto due = std::min(trim.quiet_until, trim.latest); Clock::now() < due;
             due = std::min(trim.quiet_until, trim.latest)) {
            lock.unlock();
            std::this_thread::sleep_until(due);
            lock.lock();
        }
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

void trim_heaps_soon(std::chrono::milliseconds quiet, std::chrono::milliseconds longest) {
    const auto now = Clock::now();
    Trimmer& trim = trimmer();
    const std::lock_guard lock(trim.mutex);
    trim.quiet_until = std::max(trim.quiet_until, now + quiet);
    if (trim.requested) {
        return;
    }
    trim.requested = true;
    trim.latest = now + longest;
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
