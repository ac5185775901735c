#pragma once
#include "host/lifecycle/run_event.hpp"

namespace kelto::test {

// Writes a drag-and-drop window event as one JSON line to standard output, flushed:
// {"window": label, "stage": "enter" | "over" | "drop" | "leave", "paths": [...], "x": .., "y": ..}
void print_drag_events(const host::RunEvent& event);

}  // namespace kelto::test
