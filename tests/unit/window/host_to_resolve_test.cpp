/*
 * Checks which host name, if any, host_to_resolve_ahead picks from the configured windows. The two
 * helpers build a config with just the fields that matter here, and the expected answer is a bare
 * name or nothing.
 */
#include "host/window/host_to_resolve.hpp"

#include <gtest/gtest.h>

namespace kelto::host {
namespace {

Config with_windows(std::vector<WindowConfig> windows) {
    Config config;
    config.windows = std::move(windows);
    return config;
}

// Windows count as created at start unless a test says otherwise.
WindowConfig window_at(std::string url, bool create = true) {
    WindowConfig window;
    window.url = std::move(url);
    window.create = create;
    return window;
}

TEST(HostToResolveAhead, TheFirstCreatedWindowsHttpHostName) {
    // The name comes back in lower case and without its port, as in Service.Example:8080 giving
    // service.example. Numeric addresses, plain paths and schemes other than http and https give
    // nothing.
    const struct {
        const char* url;
        std::optional<std::string> host;
    } cases[] = {
        {"https://apps.kelto.example/app", "apps.kelto.example"},
        {"http://Service.Example:8080/x?y", "service.example"},
        {"https://127.0.0.1/app", std::nullopt},
        {"http://10.1.2.3:80/", std::nullopt},
        {"http://[::1]:8080/", std::nullopt},
        {"index.html", std::nullopt},
        {"shell://localhost/page.html", std::nullopt},
        {"file:///tmp/page.html", std::nullopt},
        {"custom://page/x", std::nullopt},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(host_to_resolve_ahead(with_windows({window_at(item.url)})), item.host)
            << item.url;
    }
}

TEST(HostToResolveAhead, SkipsWindowsNotMadeAtStartAndProxiedWindows) {
    // The first window is not created at start, so the answer comes from the second.
    EXPECT_EQ(host_to_resolve_ahead(with_windows({window_at("https://later.example/", false),
                                                  window_at("https://first.example/")})),
              "first.example");
    // The same URL yields a name in the test above, so here it is the proxy alone that suppresses
    // it.
    auto proxied = window_at("https://apps.kelto.example/app");
    proxied.proxy_url = "http://proxy.example:3128";
    EXPECT_EQ(host_to_resolve_ahead(with_windows({proxied})), std::nullopt);
    EXPECT_EQ(host_to_resolve_ahead(with_windows({})), std::nullopt);
}

}  // namespace
}  // namespace kelto::host
