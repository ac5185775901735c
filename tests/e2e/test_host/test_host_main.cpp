// The product with four test options: --url URL (first address of the window), --assets DIR
// (extra pages for the local scheme), --label LABEL (the window's label) and --print-drags yes
// (each drag-and-drop window event the host raises, as one JSON line on standard output).
#include <cstdio>
#include <memory>
#include <string_view>

#include "src/lib.hpp"
#include "tests/e2e/test_host/directory_assets.hpp"
#include "tests/e2e/test_host/drag_printer.hpp"

int main(int argc, char** argv) {
    kelto::app::RunOverrides overrides;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "kelto_test_host: %s needs a value\n", argv[i]);
            return 2;
        }
        const char* value = argv[++i];
        if (option == "--url") {
            overrides.window_url = value;
        } else if (option == "--print-drags") {
            overrides.on_run_event = kelto::test::print_drag_events;
        } else if (option == "--label") {
            overrides.window_label = value;
        } else if (option == "--assets") {
            overrides.wrap_assets = [dir = std::string(value)](auto embedded) {
                return std::make_shared<kelto::test::DirectoryOverlayAssets>(dir,
                                                                             std::move(embedded));
            };
        } else {
            std::fprintf(stderr, "kelto_test_host: unknown option %s\n", argv[i - 1]);
            return 2;
        }
    }
    kelto::app::run_with_overrides(overrides);
}
