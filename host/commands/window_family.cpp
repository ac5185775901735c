// The "window" family: what a page may ask about a window and the monitors, and the maximise
// toggle. Everything runs on the main thread.
#include <algorithm>

#include <boost/json/value.hpp>

#include "host/commands/command_table_family.hpp"
#include "host/commands/families.hpp"
#include "host/commands/family_roles.hpp"
#include "host/commands/json_shapes.hpp"
#include "host/commands/window_command_names.hpp"
#include "host/commands/window_target.hpp"
#include "platform/desktop_queries.hpp"
#include "platform/window.hpp"
#include "runtime/try.hpp"

namespace kelto::host::commands {
namespace {

using platform::WindowState;

// A command that answers one thing the window reports about itself.
template <class Read>
CommandHandler state_query(WindowDirectory& windows, Read read) {
    return [&windows, read](const CommandArguments& args, const Invocation& call) -> CommandAnswer {
        KELTO_TRY(WindowRecord* const window, target_window(windows, args, call));
        return json_answer(read(window->native()->state()));
    };
}

// A command that needs the target window to exist, whether or not it asks the window itself.
using WindowQuery = CommandAnswer (*)(const ScreenQueries&, const CommandArguments&, WindowRecord&);

CommandHandler with_window(WindowDirectory& windows, const ScreenQueries& screen,
                           WindowQuery query) {
    return [&windows, &screen, query](const CommandArguments& args,
                                      const Invocation& call) -> CommandAnswer {
        KELTO_TRY(WindowRecord* const window, target_window(windows, args, call));
        return query(screen, args, *window);
    };
}

// The left and top edges belong to the monitor, the right and bottom ones do not. With one monitor
// at x 0, 1920 wide, and the next at x 1920, the point x = 1920 is only in the second, so
// neighbours never both claim a point.
bool contains(const platform::Monitor& monitor, double x, double y) {
    return x >= monitor.position.x && y >= monitor.position.y &&
           x < monitor.position.x + static_cast<double>(monitor.size.width) &&
           y < monitor.position.y + static_cast<double>(monitor.size.height);
}

CommandAnswer all_windows(const WindowDirectory& windows) {
    boost::json::array labels;
    for (auto& label : windows.window_labels()) {
        labels.emplace_back(label);
    }
    return json_answer(labels);
}

CommandAnswer current_monitor(const ScreenQueries&, const CommandArguments&, WindowRecord& window) {
    return json_answer(to_json(window.native()->current_monitor()));
}

CommandAnswer primary_monitor(const ScreenQueries& screen, const CommandArguments&, WindowRecord&) {
    const auto monitors = screen.monitors();
    auto primary = std::ranges::find_if(monitors, &platform::Monitor::primary);
    return json_answer(primary == monitors.end() ? boost::json::value() : to_json(*primary));
}

CommandAnswer available_monitors(const ScreenQueries& screen, const CommandArguments&,
                                 WindowRecord&) {
    boost::json::array list;
    for (const auto& monitor : screen.monitors()) {
        list.push_back(to_json(monitor));
    }
    return json_answer(list);
}

CommandAnswer monitor_from_point(const ScreenQueries& screen, const CommandArguments& args,
                                 WindowRecord&) {
    KELTO_TRY(const double x, args.required<double>("x"));
    KELTO_TRY(const double y, args.required<double>("y"));
    for (const auto& monitor : screen.monitors()) {
        if (contains(monitor, x, y)) {
            return json_answer(to_json(monitor));
        }
    }
    return json_answer(nullptr);
}

CommandAnswer cursor_position(const ScreenQueries& screen, const CommandArguments&, WindowRecord&) {
    KELTO_TRY(const auto position, screen.cursor_position());
    return json_answer(to_json(position));
}

CommandAnswer toggle_maximize(const ScreenQueries&, const CommandArguments&, WindowRecord& window) {
    platform::Window& native = *window.native();
    const auto state = native.state();
    // A window the user cannot resize keeps its size.
    if (state.resizable) {
        native.set_maximized(!state.maximized);
    }
    return json_answer(nullptr);
}

void add_state_queries(CommandTableFamily& family, WindowDirectory& windows) {
    family.add("scale_factor", state_query(windows, [](const WindowState& s) {
                   return boost::json::value(s.scale_factor);
               }));
    family.add("inner_position", state_query(windows, [](const WindowState& s) {
                   return to_json(s.inner_position);
               }));
    family.add("outer_position", state_query(windows, [](const WindowState& s) {
                   return to_json(s.outer_position);
               }));
    family.add("inner_size",
               state_query(windows, [](const WindowState& s) { return to_json(s.inner_size); }));
    family.add("outer_size",
               state_query(windows, [](const WindowState& s) { return to_json(s.outer_size); }));
    family.add("title", state_query(windows, [](const WindowState& s) {
                   return boost::json::value(s.title);
               }));
    family.add("theme",
               state_query(windows, [](const WindowState& s) { return to_json(s.theme); }));
}

void add_flag_queries(CommandTableFamily& family, WindowDirectory& windows) {
    const std::pair<const char*, bool WindowState::*> flags[] = {
        {"is_fullscreen", &WindowState::fullscreen},
        {"is_minimized", &WindowState::minimized},
        {"is_maximized", &WindowState::maximized},
        {"is_focused", &WindowState::focused},
        {"is_decorated", &WindowState::decorated},
        {"is_resizable", &WindowState::resizable},
        {"is_maximizable", &WindowState::maximizable},
        {"is_minimizable", &WindowState::minimizable},
        {"is_closable", &WindowState::closable},
        {"is_visible", &WindowState::visible},
        {"is_enabled", &WindowState::enabled},
        {"is_always_on_top", &WindowState::always_on_top},
    };
    for (const auto& [command, flag] : flags) {
        family.add(command, state_query(windows, [flag](const WindowState& s) {
                       return boost::json::value(s.*flag);
                   }));
    }
}

}  // namespace

std::unique_ptr<CommandFamily> make_window_family(TaskPoster poster, WindowDirectory& windows,
                                                  const ScreenQueries& screen) {
    auto family = std::make_unique<CommandTableFamily>(kWindowCommands, RunOn::main_thread,
                                                       std::move(poster));
    family->add_without_payload("get_all_windows",
                                [&windows](const Invocation&) { return all_windows(windows); });
    add_state_queries(*family, windows);
    add_flag_queries(*family, windows);

    const std::pair<const char*, WindowQuery> window_queries[] = {
        {"current_monitor", current_monitor},       {"primary_monitor", primary_monitor},
        {"available_monitors", available_monitors}, {"monitor_from_point", monitor_from_point},
        {"cursor_position", cursor_position},       {"internal_toggle_maximize", toggle_maximize},
    };
    for (const auto& [command, query] : window_queries) {
        family->add(command, with_window(windows, screen, query));
    }

    // Provided by other window systems only.
    for (const char* command : {"activity_name", "scene_identifier"}) {
        family->add_without_payload(
            command, [command](const Invocation&) { return command_not_found(command); });
    }
    return family;
}

}  // namespace kelto::host::commands
