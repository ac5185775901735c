/*
 * Reduces a web view's initial address to the origin text its answers name.
 */
#include "host/scheme/webview_origin.hpp"

#include "runtime/url.hpp"

namespace kelto::host::scheme {

std::string webview_origin(std::string_view initial_address) {
    auto url = runtime::Url::parse(initial_address);
    if (!url || url->scheme() == "data" || url->host().empty()) {
        return "null";
    }
    std::string origin = url->scheme() + "://" + url->host();
    // An http address on port 8080 ends in ":8080"; on port 80 nothing is added, matching how
    // browsers write origins.
    if (auto port = url->port(); port && port != runtime::default_port(url->scheme())) {
        origin += ':';
        origin += std::to_string(*port);
    }
    return origin;
}

}  // namespace kelto::host::scheme
