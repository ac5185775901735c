// The product with test options: --url URL (first address of the window), --assets DIR (extra
// pages for the local scheme), --label LABEL (the window's label) and --evaluate SCRIPT (may
// repeat: evaluated in the window's page, each result printed on standard output).
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/lib.hpp"
#include "tests/e2e/test_host/directory_assets.hpp"
#include "tests/e2e/test_host/script_probe.hpp"

int main(int argc, char** argv) {
    kelto::app::RunOverrides overrides;
    std::vector<std::string> scripts;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "kelto_test_host: %s needs a value\n", argv[i]);
            return 2;
        }
        const char* value = argv[++i];
        if (option == "--url") {
            overrides.window_url = value;
        } else if (option == "--label") {
            overrides.window_label = value;
        } else if (option == "--assets") {
            overrides.wrap_assets = [dir = std::string(value)](auto embedded) {
                return std::make_shared<kelto::test::DirectoryOverlayAssets>(dir,
                                                                             std::move(embedded));
            };
        } else if (option == "--evaluate") {
            scripts.emplace_back(value);
        } else {
            std::fprintf(stderr, "kelto_test_host: unknown option %s\n", argv[i - 1]);
            return 2;
        }
    }
    if (!scripts.empty()) {
        overrides.on_ready = [&scripts, &overrides](kelto::host::Application& app) {
            kelto::test::start_script_probe(app, overrides.window_label.value_or("main"),
                                            std::move(scripts));
        };
    }
    kelto::app::run_with_overrides(overrides);
}
