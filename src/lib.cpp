#include "src/lib.hpp"

#include <cstdlib>

#include "host/app/application.hpp"
#include "host/core/invoke_key.hpp"
#include "host/window/host_to_resolve.hpp"
#include "platform/gtk/gtk_platform.hpp"
#include "platform/gtk/gtk_process_setup.hpp"
#include "platform/gtk/gtk_resolve_ahead.hpp"
#include "platform/platform.hpp"
#include "runtime/allocator.hpp"
#include "runtime/fatal.hpp"
#include "runtime/main_thread.hpp"
#include "runtime/spelling_languages.hpp"
#include "src/app_constants.hpp"
#include "src/context.hpp"
#include "src/embedded.hpp"

namespace kelto::app {
namespace {

[[noreturn]] void fail_to_run(const std::string& error) {
    runtime::fatal("error while running Kelto desktop: " + error);
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Spell checking in the languages the user's locale names.
platform::PlatformOptions platform_options() {
    return {
        .spell_checking = true,
        .spelling_languages = runtime::locale_languages({.language = environment("LANGUAGE"),
                                                         .lc_all = environment("LC_ALL"),
                                                         .lc_messages = environment("LC_MESSAGES"),
                                                         .lang = environment("LANG")})};
}

void apply(const RunOverrides& overrides, host::AppContext& context) {
    if (context.config.windows.empty()) {
        return;
    }
    auto& window = context.config.windows.front();
    if (overrides.window_url) {
        window.url = *overrides.window_url;
    }
    if (overrides.window_label) {
        window.label = *overrides.window_label;
    }
    if (overrides.window_focus) {
        window.focus = *overrides.window_focus;
    }
    if (overrides.window_background) {
        window.background_color = overrides.window_background;
    }
    if (overrides.window_theme) {
        window.theme = overrides.window_theme;
    }
    if (overrides.window_throttling) {
        window.background_throttling = overrides.window_throttling;
    }
}

}  // namespace

void run() {
    run_with_overrides({});
}

void run_with_overrides(const RunOverrides& overrides) {
    // Whatever escapes a thread anywhere ends the process with the fatal report too.
    runtime::install_terminate_handler();
    // Before any other thread takes a heap of its own.
    runtime::limit_heaps();
    auto invoke_key = host::make_invoke_key_or_exit();
    std::shared_ptr<const host::AssetSource> assets = make_embedded_assets();
    if (overrides.wrap_assets) {
        assets = overrides.wrap_assets(std::move(assets));
    }
    auto context = build_context_on_thread(app_constants(), std::move(assets));
    apply(overrides, context);
    // While no other thread runs: it may set the environment.
    platform::gtk::prepare_process(context.config.identity.identifier);
    // The first page waits for its host's address; the system's resolver is asked now, while the
    // toolkit and the engine start, and the engine's own lookup finds it in the resolver's cache.
    if (auto host = host::host_to_resolve_ahead(context.config)) {
        platform::gtk::resolve_ahead(*host);
    }

    // The window system binds itself to the thread that creates it.
    if (!runtime::is_process_main_thread()) {
        runtime::fatal(
            "the event loop must be created on the main thread; call `run` from `main` on the "
            "main thread");
    }
    const std::string instance_id =
        overrides.instance_id.value_or(context.config.identity.identifier);
    // The desktop shows the application under the name its About item gives it.
    auto platform = platform::gtk::make_gtk_platform(context.config.identity.identifier,
                                                     context.package_info.name, platform_options());
    if (!platform) {
        fail_to_run(platform.error());
    }
    host::Application application(**platform, std::move(context), std::move(invoke_key));
    // A second start only hands over to the running instance: no window, no data folders.
    if (!application.claim_single_instance(instance_id)) {
        runtime::exit_process(0);
    }
    // No menu is supplied, so the default one is installed before anything else runs.
    application.install_default_menu();
    if (overrides.application_commands) {
        application.set_application_commands(overrides.application_commands(application));
    }
    if (overrides.call_observer) {
        application.bridge().set_call_observer(overrides.call_observer);
    }
    if (auto registered = application.register_builtin_families(); !registered) {
        fail_to_run(registered.error());
    }
    const int code =
        application.run([&overrides](host::Application& app, const host::RunEvent& event) {
            if (overrides.on_ready && std::holds_alternative<host::run_event::Ready>(event)) {
                overrides.on_ready(app);
            }
            if (overrides.on_run_event) {
                overrides.on_run_event(event);
            }
        });
    runtime::exit_process(code);
}

}  // namespace kelto::app
