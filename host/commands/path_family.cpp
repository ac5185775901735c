// The "path" family: path text operations and the standard folders. Answers on the calling
// thread; the folders are looked up once, when the family is made.
#include <filesystem>
#include <system_error>

#include "host/commands/base_directory.hpp"
#include "host/commands/command_table_family.hpp"
#include "host/commands/families.hpp"
#include "host/commands/family_roles.hpp"
#include "host/commands/path_algorithms.hpp"
#include "host/commands/path_command_names.hpp"
#include "host/core/context.hpp"
#include "platform/desktop_queries.hpp"
#include "runtime/try.hpp"

namespace kelto::host::commands {
namespace {

// A command on one "path" argument.
template <class Operation>
CommandHandler on_path(Operation operation) {
    return [operation](const CommandArguments& args, const Invocation&) -> CommandAnswer {
        KELTO_TRY(const auto path, args.required<std::string>("path"));
        return operation(path);
    };
}

// A command on one "paths" argument.
template <class Operation>
CommandHandler on_paths(Operation operation) {
    return [operation](const CommandArguments& args, const Invocation&) -> CommandAnswer {
        KELTO_TRY(const auto paths, args.required<std::vector<std::string>>("paths"));
        return operation(paths);
    };
}

CommandAnswer text_answer(std::expected<std::string, std::string> text) {
    KELTO_TRY(const std::string value, std::move(text));
    return json_answer(boost::json::value(value));
}

// Reads two arguments, so it cannot be built with on_path. Without "ext" the name is answered
// whole.
CommandAnswer basename_command(const CommandArguments& args, const Invocation&) {
    KELTO_TRY(const auto path, args.required<std::string>("path"));
    KELTO_TRY(const auto ext, args.optional<std::string>("ext"));
    return text_answer(path_basename(path, ext));
}

// The standard folders and the identifier are fixed for the run.
CommandHandler directory_resolver(platform::StandardFolders folders, std::string identifier) {
    // The handler owns the folders and the identifier, because it is called after this function's
    // parameters are gone.
    return [folders = std::move(folders), identifier = std::move(identifier)](
               const CommandArguments& args, const Invocation&) -> CommandAnswer {
        KELTO_TRY(const auto directory, args.required<BaseDirectory>("directory"));
        KELTO_TRY(const auto path, args.optional<std::string>("path"));
        return text_answer(resolve_directory(directory, path, folders, identifier));
    };
}

}  // namespace

std::unique_ptr<CommandFamily> make_path_family(TaskPoster poster, const AppContext& context,
                                                const FolderQueries& folders) {
    auto family = std::make_unique<CommandTableFamily>(kPathCommands, RunOn::calling_thread,
                                                       std::move(poster));

    family->add("resolve_directory",
                directory_resolver(folders.standard_folders(context.package_info.package_name),
                                   context.config.identity.identifier));
    family->add("resolve", on_paths([](const std::vector<std::string>& paths) -> CommandAnswer {
                    std::error_code error;
                    const auto current = std::filesystem::current_path(error);
                    if (error) {
                        return std::unexpected("failed to read current dir: " + error.message());
                    }
                    return text_answer(resolve_paths(current.string(), paths));
                }));
    family->add("normalize",
                on_path([](const std::string& path) { return text_answer(normalize_path(path)); }));
    family->add("join", on_paths([](const std::vector<std::string>& paths) {
                    return text_answer(join_paths(paths));
                }));
    family->add("dirname",
                on_path([](const std::string& path) { return text_answer(path_dirname(path)); }));
    family->add("extname",
                on_path([](const std::string& path) { return text_answer(path_extname(path)); }));
    family->add("basename", basename_command);
    family->add("is_absolute", on_path([](const std::string& path) {
                    return json_answer(boost::json::value(path_is_absolute(path)));
                }));
    return family;
}

}  // namespace kelto::host::commands
