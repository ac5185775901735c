#pragma once
// The values compiled into this program. The service host is a build setting.
#include <string>
#include <string_view>

namespace kelto::app {

struct AppConstants {
    std::string_view service_host;
    std::string_view product_name;
    std::string_view version;
    std::string_view window_url;
    std::string_view user_agent;
};

// This build's constants: the window opens "https://" + host + "/app".
const AppConstants& app_constants();

// Host labels in reverse order, then ".desktop".
std::string make_identifier(std::string_view service_host);

}  // namespace kelto::app
