/*
 * Holds the values fixed at build time and derives the application identifier from the service
 * host. The views refer to string literals, so they stay valid for the whole run.
 */
#include "src/app_constants.hpp"

#include <ranges>
#include <string>
#include <vector>

namespace kelto::app {
namespace {

// The build setting must expand to a string literal, because the window address is joined from
// adjacent literals.
constexpr std::string_view kServiceHost = KELTO_SERVICE_HOST;
// Built at compile time so that the one address is spelled once.
constexpr std::string_view kWindowUrl = "https://" KELTO_SERVICE_HOST "/app";

}  // namespace

// Built on the first call and never changed, so the reference may be handed to other threads.
const AppConstants& app_constants() {
    static const AppConstants constants{
        .service_host = kServiceHost,
        .product_name = "Kelto",
        .version = "26.26.0",
        .window_url = kWindowUrl,
        .user_agent =
            "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 "
            "(KHTML, like Gecko) KeltoDesktop",
    };
    return constants;
}

// The labels are views into the argument and the result is a string of its own: "a.b.c" splits
// into a, b and c and gives "c.b.a.desktop".
std::string make_identifier(std::string_view service_host) {
    std::vector<std::string_view> labels;
    for (auto label : std::views::split(service_host, '.')) {
        labels.emplace_back(label.begin(), label.end());
    }
    std::string identifier;
    for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
        identifier += *it;
        identifier += '.';
    }
    identifier += "desktop";
    return identifier;
}

}  // namespace kelto::app
