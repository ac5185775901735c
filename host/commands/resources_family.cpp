// The "resources" family: closing what a page made. Answers on the calling thread.
#include <cstdint>

#include "host/commands/command_table_family.hpp"
#include "host/commands/families.hpp"
#include "host/commands/family_roles.hpp"
#include "host/commands/resources_command_names.hpp"
#include "runtime/try.hpp"

namespace kelto::host::commands {

std::unique_ptr<CommandFamily> make_resources_family(TaskPoster poster, ResourceTables& tables) {
    auto family = std::make_unique<CommandTableFamily>(kResourcesCommands, RunOn::calling_thread,
                                                       std::move(poster));
    family->add("close",
                [&tables](const CommandArguments& args, const Invocation& call) -> CommandAnswer {
                    KELTO_TRY(const auto rid, args.required<std::uint32_t>("rid"));
                    // The calling web view's table first, then its window's, then the
                    // application's; never another web view's.
                    for (const auto& table : {tables.webview_resources(call.webview_label),
                                              tables.window_resources(call.window_label)}) {
                        if (table && table->remove(rid)) {
                            return json_answer(nullptr);
                        }
                    }
                    if (tables.resources().remove(rid)) {
                        return json_answer(nullptr);
                    }
                    return std::unexpected(invalid_resource_id_message(rid));
                });
    return family;
}

}  // namespace kelto::host::commands
