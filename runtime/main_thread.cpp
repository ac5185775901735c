/*
 * On Linux, the initial thread's id equals the process id.
 */
#include "runtime/main_thread.hpp"

#include <unistd.h>

namespace kelto::runtime {

bool is_process_main_thread() {
    return gettid() == getpid();
}

}  // namespace kelto::runtime
