#include "host/commands/window_target.hpp"

#include "host/commands/family_roles.hpp"
#include "runtime/try.hpp"

namespace kelto::host::commands {
namespace {

std::expected<std::string, std::string> label_or_own(const CommandArguments& args,
                                                     const std::string& own) {
    KELTO_TRY(auto label, args.optional<std::string>("label"));
    return label && !label->empty() ? *std::move(label) : own;
}

// A record found is a target while it still has its native window.
std::expected<WindowRecord*, std::string> with_native_window(WindowRecord* record,
                                                             std::string_view not_found) {
    if (record == nullptr || record->native() == nullptr) {
        return std::unexpected(std::string(not_found));
    }
    return record;
}

}  // namespace

std::expected<WindowRecord*, std::string> target_window(WindowDirectory& windows,
                                                        const CommandArguments& args,
                                                        const Invocation& call) {
    KELTO_TRY(const std::string label, label_or_own(args, call.window_label));
    return with_native_window(windows.find_window(label), kWindowNotFoundMessage);
}

std::expected<WindowRecord*, std::string> target_webview(WindowDirectory& windows,
                                                         const CommandArguments& args,
                                                         const Invocation& call) {
    KELTO_TRY(const std::string label, label_or_own(args, call.webview_label));
    return with_native_window(windows.find_webview(label), kWebviewNotFoundMessage);
}

}  // namespace kelto::host::commands
