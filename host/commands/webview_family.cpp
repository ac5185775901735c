// The "webview" family: the web views there are and where they sit in their windows. Runs on the
// main thread.
#include <boost/json/value.hpp>

#include "host/commands/command_table_family.hpp"
#include "host/commands/families.hpp"
#include "host/commands/family_roles.hpp"
#include "host/commands/json_shapes.hpp"
#include "host/commands/webview_command_names.hpp"
#include "host/commands/window_target.hpp"
#include "runtime/try.hpp"

namespace kelto::host::commands {

std::unique_ptr<CommandFamily> make_webview_family(TaskPoster poster, WindowDirectory& windows) {
    auto family = std::make_unique<CommandTableFamily>(kWebviewCommands, RunOn::main_thread,
                                                       std::move(poster));

    family->add_without_payload("get_all_webviews", [&windows](const Invocation&) {
        boost::json::array views;
        for (const auto& label : windows.window_labels()) {
            if (WindowRecord* record = windows.find_window(label)) {
                // "window_label" is written with an underscore on purpose.
                views.push_back({{"window_label", label}, {"label", record->webview().label()}});
            }
        }
        return json_answer(views);
    });
    family->add("webview_position",
                [&windows](const CommandArguments& args, const Invocation& call) -> CommandAnswer {
                    KELTO_TRY(WindowRecord* const window, target_webview(windows, args, call));
                    return json_answer(to_json(window->native()->state().webview_position));
                });
    family->add("webview_size",
                [&windows](const CommandArguments& args, const Invocation& call) -> CommandAnswer {
                    KELTO_TRY(WindowRecord* const window, target_webview(windows, args, call));
                    return json_answer(to_json(window->native()->state().webview_size));
                });
    // This build has no web inspector.
    family->add_without_payload("internal_toggle_devtools", [](const Invocation&) {
        return command_not_found("internal_toggle_devtools");
    });
    return family;
}

}  // namespace kelto::host::commands
