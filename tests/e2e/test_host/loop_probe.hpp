#pragma once
// Measures how long the main loop is held: a thread posts a stamped task to the main thread every
// millisecond, and the longest wait between posting and running within each 100 ms is appended
// to a file as "UNIX_MS LONGEST_WAIT_MS", one line per 100 ms. For benchmarks only.
#include <string>

#include "host/app/application.hpp"

namespace kelto::test {

// Main thread, at ready. The probe runs until the process ends.
void start_loop_probe(host::Application& app, const std::string& path);

}  // namespace kelto::test
