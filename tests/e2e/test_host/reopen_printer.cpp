/*
 * Prints reopen events as JSON lines and ignores other run events.
 */
#include "tests/e2e/test_host/reopen_printer.hpp"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <cstdio>

namespace kelto::test {

void print_reopen_events(const host::RunEvent& event) {
    const auto* reopen = std::get_if<host::run_event::Reopen>(&event);
    if (reopen == nullptr) {
        return;
    }
    const boost::json::object line{
        {"reopen", boost::json::object{{"hasVisibleWindows", reopen->has_visible_windows}}}};
    std::printf("%s\n", boost::json::serialize(line).c_str());
    // Flushed at once so that a reader on a pipe gets the line while the program is still running.
    std::fflush(stdout);
}

}  // namespace kelto::test
