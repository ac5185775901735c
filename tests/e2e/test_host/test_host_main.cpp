// The product with test options: --url URL (first address of the window, percent-encoded where
// RFC 3986 asks, as a browser's address bar would), --assets DIR (extra
// pages for the local scheme), --label LABEL (the window's label), --print-drags yes (each
// drag-and-drop window event the host raises, as one JSON line on standard output),
// --call-log FILE (one line per bridge call whose invoke key matched: the command), --evaluate
// SCRIPT (may repeat: evaluated in the window's page, each result printed on standard output),
// --focus no, --background-color RRGGBB, --theme light|dark and
// --background-throttling disabled|suspend|throttle (the window entry's "focus",
// "backgroundColor", "theme" and "backgroundThrottling"),
// --print-invoke-key yes (the run's invoke key as the first line on standard output, so that a
// test can hand it to a page that plays an attacker who has it), --instance-id ID (the run is the
// one instance under ID on the session bus and prints each reopen as
// {"reopen": {"hasVisibleWindows": bool}} on standard output; without it every run is on its own,
// so that parallel tests never meet), --loop-probe FILE (the longest main-loop wait per 100 ms,
// appended to FILE, for benchmarks), --console-messages yes (the engine writes the pages' console
// messages to standard error, one line each, from when the window is made), --print-granted yes
// (at ready, the commands a local page in the window may run and a family provides, as one JSON
// line on standard output). It also knows the application commands "echo" and "stream".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/app/application.hpp"
#include "platform/appearance.hpp"
#include "platform/throttling_policy.hpp"
#include "src/lib.hpp"
#include "tests/e2e/test_host/address_as_uri.hpp"
#include "tests/e2e/test_host/console_messages.hpp"
#include "tests/e2e/test_host/directory_assets.hpp"
#include "tests/e2e/test_host/drag_printer.hpp"
#include "tests/e2e/test_host/granted_printer.hpp"
#include "tests/e2e/test_host/loop_probe.hpp"
#include "tests/e2e/test_host/reopen_printer.hpp"
#include "tests/e2e/test_host/script_probe.hpp"
#include "tests/e2e/test_host/test_host_commands.hpp"

int main(int argc, char** argv) {
    kelto::app::RunOverrides overrides;
    overrides.application_commands = [](kelto::host::Application& app) {
        return std::make_unique<kelto::test::TestHostCommands>(app);
    };
    overrides.instance_id = "";
    bool print_drags = false;
    std::vector<std::string> scripts;
    bool print_invoke_key = false;
    bool console_messages = false;
    bool print_granted = false;
    std::string loop_probe;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "kelto_test_host: %s needs a value\n", argv[i]);
            return 2;
        }
        const char* value = argv[++i];
        if (option == "--url") {
            overrides.window_url = kelto::test::address_as_uri(value);
        } else if (option == "--print-drags") {
            print_drags = std::string_view(value) == "yes";
        } else if (option == "--instance-id") {
            overrides.instance_id = value;
        } else if (option == "--label") {
            overrides.window_label = value;
        } else if (option == "--assets") {
            overrides.wrap_assets = [dir = std::string(value)](auto embedded) {
                return std::make_shared<kelto::test::DirectoryOverlayAssets>(dir,
                                                                             std::move(embedded));
            };
        } else if (option == "--focus") {
            overrides.window_focus = std::string_view(value) != "no";
        } else if (option == "--background-color") {
            // Six hex digits, RRGGBB.
            const unsigned long rgb = std::strtoul(value, nullptr, 16);
            overrides.window_background =
                kelto::platform::Rgba{.red = static_cast<std::uint8_t>(rgb >> 16),
                                      .green = static_cast<std::uint8_t>(rgb >> 8),
                                      .blue = static_cast<std::uint8_t>(rgb),
                                      .alpha = 255};
        } else if (option == "--theme") {
            overrides.window_theme = std::string_view(value) == "dark"
                                         ? kelto::platform::Theme::dark
                                         : kelto::platform::Theme::light;
        } else if (option == "--background-throttling") {
            const std::string_view policy = value;
            overrides.window_throttling =
                policy == "disabled"  ? kelto::platform::ThrottlingPolicy::disabled
                : policy == "suspend" ? kelto::platform::ThrottlingPolicy::suspend
                                      : kelto::platform::ThrottlingPolicy::throttle;
        } else if (option == "--print-invoke-key") {
            print_invoke_key = std::string_view(value) == "yes";
        } else if (option == "--print-granted") {
            print_granted = std::string_view(value) == "yes";
        } else if (option == "--console-messages") {
            console_messages = std::string_view(value) == "yes";
        } else if (option == "--evaluate") {
            scripts.emplace_back(value);
        } else if (option == "--loop-probe") {
            loop_probe = value;
        } else if (option == "--call-log") {
            std::FILE* log = std::fopen(value, "a");
            if (log == nullptr) {
                std::fprintf(stderr, "kelto_test_host: cannot open %s\n", value);
                return 2;
            }
            // Left open for the life of the process; lines go out as they are written.
            overrides.call_observer = [log](std::string_view command) {
                static std::mutex mutex;
                std::lock_guard lock(mutex);
                std::fprintf(log, "%.*s\n", static_cast<int>(command.size()), command.data());
                std::fflush(log);
            };
        } else {
            std::fprintf(stderr, "kelto_test_host: unknown option %s\n", argv[i - 1]);
            return 2;
        }
    }
    overrides.on_run_event = [print_drags](const kelto::host::RunEvent& event) {
        if (print_drags) {
            kelto::test::print_drag_events(event);
        }
        kelto::test::print_reopen_events(event);
    };
    overrides.on_ready = [&scripts, &overrides, print_invoke_key, console_messages, print_granted,
                          &loop_probe](kelto::host::Application& app) {
        if (print_invoke_key) {
            std::printf("%s\n", app.invoke_key().c_str());
            std::fflush(stdout);
        }
        if (print_granted) {
            kelto::test::print_granted_commands(app, overrides.window_label.value_or("main"));
        }
        if (console_messages) {
            kelto::test::write_console_messages();
        }
        if (!loop_probe.empty()) {
            kelto::test::start_loop_probe(app, loop_probe);
        }
        if (!scripts.empty()) {
            kelto::test::start_script_probe(app, overrides.window_label.value_or("main"),
                                            std::move(scripts));
        }
    };
    kelto::app::run_with_overrides(overrides);
}
