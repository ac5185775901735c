/*
 * Filters run events down to drag-and-drop ones and turns each into a single JSON line. An event
 * passes two variant checks, first for a window event and then for a drag inside it, and is
 * dropped silently if either fails. The drag's stage then decides which fields the two helpers add
 * to the shared line object.
 */
#include "tests/e2e/test_host/drag_printer.hpp"
#include "platform/window_events.hpp"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <cstdio>

namespace kelto::test {
namespace {

// An empty list still yields "paths": [], so the key is present at each stage that calls this.
void add_paths(boost::json::object& line, const std::vector<std::string>& paths) {
    boost::json::array array;
    for (const auto& path : paths) {
        array.emplace_back(path);
    }
    line["paths"] = std::move(array);
}

void add_position(boost::json::object& line, const platform::drag_drop::Position& position) {
    line["x"] = position.x;
    line["y"] = position.y;
}

}  // namespace

void print_drag_events(const host::RunEvent& event) {
    const auto* window_event = std::get_if<host::run_event::WindowEvent>(&event);
    if (window_event == nullptr) {
        return;
    }
    const auto* drag = std::get_if<platform::window_event::DragDrop>(&window_event->event);
    if (drag == nullptr) {
        return;
    }
    namespace dd = platform::drag_drop;
    boost::json::object line{{"window", window_event->label}};
    if (const auto* enter = std::get_if<dd::Enter>(&drag->stage)) {
        line["stage"] = "enter";
        add_paths(line, enter->paths);
        add_position(line, enter->position);
    } else if (const auto* over = std::get_if<dd::Over>(&drag->stage)) {
        line["stage"] = "over";
        add_position(line, over->position);
    } else if (const auto* drop = std::get_if<dd::Drop>(&drag->stage)) {
        line["stage"] = "drop";
        add_paths(line, drop->paths);
        add_position(line, drop->position);
    } else {
        // Whatever is not enter, over or drop lands here, with neither paths nor position.
        line["stage"] = "leave";
    }
    std::printf("%s\n", boost::json::serialize(line).c_str());
    // Standard output to a pipe is block-buffered, so an unflushed line would reach a waiting
    // reader late.
    std::fflush(stdout);
}

}  // namespace kelto::test
