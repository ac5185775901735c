#include "src/app_config.hpp"

#include "runtime/semver.hpp"

namespace kelto::app {

host::Config make_config(const AppConstants& constants) {
    host::Config config;
    config.identity = {
        .product_name = std::string(constants.product_name),
        .version = std::string(constants.version),
        .identifier = make_identifier(constants.service_host),
    };

    host::WindowConfig main_window;
    main_window.label = "main";
    main_window.url = std::string(constants.window_url);
    main_window.user_agent = std::string(constants.user_agent);
    main_window.title = std::string(constants.product_name);
    main_window.width = 460;
    main_window.height = 780;
    main_window.min_width = 360;
    main_window.min_height = 520;
    config.windows.push_back(std::move(main_window));

    config.bundle.recorded.active = true;
    config.bundle.recorded.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                    "icons/icon.icns", "icons/icon.ico"};
    config.build.front_end_directory = "../ui";
    return config;
}

std::expected<host::PackageInfo, std::string> make_package_info(const AppConstants& constants) {
    auto version = runtime::parse_semver(constants.version);
    if (!version) {
        // The error quotes the rejected text before the parser's reason, as in "invalid version
        // `x`: reason".
        return std::unexpected("invalid version `" + std::string(constants.version) +
                               "`: " + version.error());
    }
    return host::PackageInfo{
        .name = std::string(constants.product_name),
        .version = *std::move(version),
        .authors = "",
        .description = "Kelto macOS desktop app",
        .package_name = "kelto-desktop",
    };
}

}  // namespace kelto::app
