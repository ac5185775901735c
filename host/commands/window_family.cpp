// The "window" family: what a page may ask about a window and the monitors, and the maximise
// toggle. Everything runs on the main thread.
#include <algorithm>

#include <boost/json/value.hpp>

#include "host/app/application.hpp"
#include "host/commands/command_table_family.hpp"
#include "host/commands/families.hpp"
#include "host/commands/json_shapes.hpp"
#include "host/commands/window_target.hpp"

namespace kelto::host::commands {
namespace {

using platform::WindowState;

// A command that answers one thing the window reports about itself.
template <class Read>
CommandHandler state_query(Application& app, Read read) {
    return [&app, read](const CommandArguments& args, const Invocation& call) -> CommandAnswer {
        auto window = target_window(app, args, call);
        if (!window) {
            return std::unexpected(std::move(window).error());
        }
        return json_answer(read((*window)->native()->state()));
    };
}

// A command that needs the target window to exist but asks the platform.
template <class Query>
CommandHandler with_window(Application& app, Query query) {
    return [&app, query](const CommandArguments& args, const Invocation& call) -> CommandAnswer {
        auto window = target_window(app, args, call);
        if (!window) {
            return std::unexpected(std::move(window).error());
        }
        return query(args, **window);
    };
}

bool contains(const platform::Monitor& monitor, double x, double y) {
    return x >= monitor.position.x && y >= monitor.position.y &&
           x < monitor.position.x + static_cast<double>(monitor.size.width) &&
           y < monitor.position.y + static_cast<double>(monitor.size.height);
}

}  // namespace

std::unique_ptr<CommandFamily> make_window_family(Application& app) {
    auto family =
        std::make_unique<CommandTableFamily>("window", RunOn::main_thread, app.loop().poster());

    family->add("get_all_windows", [&app](const CommandArguments&, const Invocation&) {
        boost::json::array labels;
        for (auto& label : app.window_labels()) {
            labels.emplace_back(label);
        }
        return json_answer(labels);
    });

    family->add("scale_factor", state_query(app, [](const WindowState& s) {
                    return boost::json::value(s.scale_factor);
                }));
    family->add("inner_position",
                state_query(app, [](const WindowState& s) { return to_json(s.inner_position); }));
    family->add("outer_position",
                state_query(app, [](const WindowState& s) { return to_json(s.outer_position); }));
    family->add("inner_size",
                state_query(app, [](const WindowState& s) { return to_json(s.inner_size); }));
    family->add("outer_size",
                state_query(app, [](const WindowState& s) { return to_json(s.outer_size); }));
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
        family->add(command, state_query(app, [flag](const WindowState& s) {
                        return boost::json::value(s.*flag);
                    }));
    }
    family->add("title",
                state_query(app, [](const WindowState& s) { return boost::json::value(s.title); }));
    family->add("theme", state_query(app, [](const WindowState& s) { return to_json(s.theme); }));

    family->add("current_monitor",
                with_window(app, [](const CommandArguments&, WindowRecord& window) {
                    return json_answer(to_json(window.native()->current_monitor()));
                }));
    family->add("primary_monitor", with_window(app, [&app](const CommandArguments&, WindowRecord&) {
                    const auto monitors = app.platform().monitors();
                    auto primary = std::ranges::find_if(monitors, &platform::Monitor::primary);
                    return json_answer(primary == monitors.end() ? boost::json::value()
                                                                 : to_json(*primary));
                }));
    family->add("available_monitors",
                with_window(app, [&app](const CommandArguments&, WindowRecord&) {
                    boost::json::array list;
                    for (const auto& monitor : app.platform().monitors()) {
                        list.push_back(to_json(monitor));
                    }
                    return json_answer(list);
                }));
    family->add(
        "monitor_from_point",
        with_window(app, [&app](const CommandArguments& args, WindowRecord&) -> CommandAnswer {
            auto x = args.required<double>("x");
            if (!x) {
                return std::unexpected(std::move(x).error());
            }
            auto y = args.required<double>("y");
            if (!y) {
                return std::unexpected(std::move(y).error());
            }
            for (const auto& monitor : app.platform().monitors()) {
                if (contains(monitor, *x, *y)) {
                    return json_answer(to_json(monitor));
                }
            }
            return json_answer(nullptr);
        }));
    family->add("cursor_position",
                with_window(app, [&app](const CommandArguments&, WindowRecord&) -> CommandAnswer {
                    auto position = app.platform().cursor_position();
                    if (!position) {
                        return std::unexpected(std::move(position).error());
                    }
                    return json_answer(to_json(*position));
                }));
    family->add("internal_toggle_maximize",
                with_window(app, [](const CommandArguments&, WindowRecord& window) {
                    platform::Window& native = *window.native();
                    const auto state = native.state();
                    // A window the user cannot resize keeps its size.
                    if (state.resizable) {
                        native.set_maximized(!state.maximized);
                    }
                    return json_answer(nullptr);
                }));

    // Provided by other window systems only.
    for (const char* command : {"activity_name", "scene_identifier"}) {
        family->add(command, [command](const CommandArguments&, const Invocation&) {
            return command_not_found(command);
        });
    }
    return family;
}

}  // namespace kelto::host::commands
