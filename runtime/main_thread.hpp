#pragma once

namespace kelto::runtime {

// True on the thread that started the process (the one that runs `main`).
bool is_process_main_thread();

}  // namespace kelto::runtime
