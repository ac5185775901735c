#include "host/window/host_to_resolve.hpp"

#include <algorithm>

#include "host/window/window_url.hpp"
#include "runtime/url.hpp"

namespace kelto::host {
namespace {

// Dotted decimal (what the resolver takes as an IPv4 address) or a bracketed IPv6 literal.
bool is_address_literal(const std::string& host) {
    if (host.starts_with('[') || host.find(':') != std::string::npos) {
        return true;
    }
    return !host.empty() && std::all_of(host.begin(), host.end(),
                                        [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

}  // namespace

std::optional<std::string> host_to_resolve_ahead(const Config& config) {
    const auto first = std::find_if(config.windows.begin(), config.windows.end(),
                                    [](const WindowConfig& window) { return window.create; });
    if (first == config.windows.end() || first->proxy_url) {
        return std::nullopt;
    }
    const auto url = runtime::Url::parse(resolve_window_url(first->url));
    if (!url || (url->scheme() != "http" && url->scheme() != "https") || url->host().empty() ||
        is_address_literal(url->host())) {
        return std::nullopt;
    }
    return url->host();
}

}  // namespace kelto::host
