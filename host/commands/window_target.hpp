#pragma once
// The label rule: an optional "label" names another window or web view; absent or empty means
// the caller's own.
#include <expected>
#include <string>

#include "host/commands/command_arguments.hpp"
#include "host/core/invocation.hpp"
#include "host/window/window_record.hpp"

namespace kelto::host {
class WindowDirectory;
}

namespace kelto::host::commands {

inline constexpr std::string_view kWindowNotFoundMessage = "window not found";
inline constexpr std::string_view kWebviewNotFoundMessage = "webview not found";

// Main thread. The window must still have its native window.
std::expected<WindowRecord*, std::string> target_window(WindowDirectory& windows,
                                                        const CommandArguments& args,
                                                        const Invocation& call);
// Main thread. The record of the window that holds the web view.
std::expected<WindowRecord*, std::string> target_webview(WindowDirectory& windows,
                                                         const CommandArguments& args,
                                                         const Invocation& call);

}  // namespace kelto::host::commands
