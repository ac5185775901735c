#pragma once
#include "host/lifecycle/run_event.hpp"

namespace kelto::test {

// Writes a reopen run event as one JSON line to standard output, flushed:
// {"reopen": {"hasVisibleWindows": bool}}
void print_reopen_events(const host::RunEvent& event);

}  // namespace kelto::test
