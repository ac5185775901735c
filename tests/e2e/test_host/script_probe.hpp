#pragma once
// Evaluates scripts in the main window's page once it has committed and prints how each ended, one
// line per script on standard output: "script N ok" or "script N error MESSAGE".
#include <string>
#include <vector>

#include "host/app/application.hpp"

namespace kelto::test {

// Main thread, at ready. Until the page has committed, the host queues scripts and drops their
// results, so the scripts are offered again every 100 ms until each has reported.
void start_script_probe(host::Application& app, std::string label,
                        std::vector<std::string> scripts);

}  // namespace kelto::test
