#pragma once
// Builds the application from its compiled-in context and runs it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/commands/application_commands.hpp"
#include "host/core/asset_source.hpp"
#include "host/core/window_config.hpp"
#include "host/lifecycle/run_event.hpp"
#include "platform/appearance.hpp"
#include "platform/throttling_policy.hpp"

namespace kelto::host {
class Application;
}

namespace kelto::app {

// Does not return while the application runs: the process ends with the event loop's code, or
// with status 101 after a fatal error.
[[noreturn]] void run();

// What the test host may change; everything else is the product's.
struct RunOverrides {
    std::optional<std::string> window_url;
    std::optional<std::string> window_label;
    // The name under which the run is the application's one instance on the desktop; empty for
    // none. Unset: the application identifier.
    std::optional<std::string> instance_id;
    // The window entry's "focus", "backgroundColor", "theme" and "backgroundThrottling".
    std::optional<bool> window_focus;
    std::optional<platform::Rgba> window_background;
    std::optional<platform::Theme> window_theme;
    std::optional<platform::ThrottlingPolicy> window_throttling;
    std::function<std::shared_ptr<const host::AssetSource>(
        std::shared_ptr<const host::AssetSource>)>
        wrap_assets;
    // A handler for commands without the "plugin:" prefix.
    std::function<std::unique_ptr<host::ApplicationCommands>(host::Application&)>
        application_commands;
    // Told the command of every bridge call whose invoke key matched.
    std::function<void(std::string_view command)> call_observer;
    // Sees every run event after the host has handled it.
    std::function<void(const host::RunEvent&)> on_run_event;
    // Runs on the main thread when the loop reports ready, after the window has been made.
    std::function<void(host::Application&)> on_ready;
};

[[noreturn]] void run_with_overrides(const RunOverrides& overrides);

}  // namespace kelto::app
