// The "app" family: who the application is. Answers on the calling thread from the context,
// which never changes.
#include <boost/json/value.hpp>

#include "host/commands/app_command_names.hpp"
#include "host/commands/command_table_family.hpp"
#include "host/commands/families.hpp"
#include "host/core/context.hpp"

namespace kelto::host::commands {
namespace {

// The version of this host layer itself, apart from the application's own version: it changes
// when what pages can ask of the host changes.
constexpr std::string_view kShellVersion = "1.0.0";

}  // namespace

std::unique_ptr<CommandFamily> make_app_family(TaskPoster poster, const AppContext& context) {
    auto family = std::make_unique<CommandTableFamily>(kAppCommands, RunOn::calling_thread,
                                                       std::move(poster));

    // Each answer is the same for the whole run: serialise it once.
    auto constant = [](const boost::json::value& value) {
        return [answer = *json_answer(value)](const Invocation&) { return CommandAnswer(answer); };
    };
    family->add_without_payload("name", constant(boost::json::value(context.package_info.name)));
    family->add_without_payload(
        "version", constant(boost::json::value(context.package_info.version.to_string())));
    family->add_without_payload("identifier",
                                constant(boost::json::value(context.config.identity.identifier)));
    family->add_without_payload("shell_version", constant(boost::json::value(kShellVersion)));
    // No package type is recorded in this build.
    family->add_without_payload("bundle_type", constant(nullptr));
    family->add_without_payload("supports_multiple_windows", constant(true));

    // Provided by other window systems only.
    for (const char* command : {"register_listener", "remove_listener"}) {
        family->add_without_payload(
            command, [command](const Invocation&) { return command_not_found(command); });
    }
    return family;
}

}  // namespace kelto::host::commands
