#include "runtime/task_pool.hpp"

#include <pthread.h>

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <algorithm>
#include <thread>

#include "runtime/fatal.hpp"

namespace kelto::runtime {
namespace {

boost::asio::thread_pool& shared_pool() {
    // hardware_concurrency may report 0 when it cannot tell.
    static boost::asio::thread_pool pool(std::max(1u, std::thread::hardware_concurrency()));
    return pool;
}

// The pool makes its threads itself; each names itself on its first task, so that a fatal report
// says where it came from.
void name_worker_thread() {
    thread_local bool named = false;
    if (!named) {
        pthread_setname_np(pthread_self(), kWorkerThreadName);
        named = true;
    }
}

}  // namespace

void spawn_task(std::function<void()> task) {
    boost::asio::post(shared_pool(), [task = std::move(task)] {
        name_worker_thread();
        call_or_die(task);
    });
}

}  // namespace kelto::runtime
