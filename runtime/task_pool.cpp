#include "runtime/task_pool.hpp"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <algorithm>
#include <thread>

namespace kelto::runtime {
namespace {

boost::asio::thread_pool& shared_pool() {
    // hardware_concurrency may report 0 when it cannot tell.
    static boost::asio::thread_pool pool(std::max(1u, std::thread::hardware_concurrency()));
    return pool;
}

}  // namespace

void spawn_task(std::function<void()> task) {
    boost::asio::post(shared_pool(), std::move(task));
}

}  // namespace kelto::runtime
