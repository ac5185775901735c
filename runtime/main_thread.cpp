#include "runtime/main_thread.hpp"

#include <unistd.h>

namespace kelto::runtime {

bool is_process_main_thread() {
    // Asked several times per bridge call; the two system calls are made once per thread.
    thread_local const bool main = gettid() == getpid();
    return main;
}

}  // namespace kelto::runtime
