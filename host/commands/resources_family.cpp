// The "resources" family: closing what a page made. Answers on the calling thread.
#include <cstdint>

#include "host/commands/command_table_family.hpp"
#include "host/commands/families.hpp"
#include "host/commands/family_host.hpp"
#include "host/commands/resources_command_names.hpp"

namespace kelto::host::commands {

std::unique_ptr<CommandFamily> make_resources_family(FamilyHost& host) {
    auto family = std::make_unique<CommandTableFamily>(kResourcesCommands, RunOn::calling_thread,
                                                       host.poster());
    family->add("close",
                [&host](const CommandArguments& args, const Invocation& call) -> CommandAnswer {
                    auto rid = args.required<std::uint32_t>("rid");
                    if (!rid) {
                        return std::unexpected(std::move(rid).error());
                    }
                    // The calling web view's table first, then its window's, then the
                    // application's; never another web view's.
                    for (const auto& table : {host.webview_resources(call.webview_label),
                                              host.window_resources(call.window_label)}) {
                        if (table && table->remove(*rid)) {
                            return json_answer(nullptr);
                        }
                    }
                    if (host.resources().remove(*rid)) {
                        return json_answer(nullptr);
                    }
                    return std::unexpected(invalid_resource_id_message(*rid));
                });
    return family;
}

}  // namespace kelto::host::commands
