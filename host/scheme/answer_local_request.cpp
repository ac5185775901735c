/*
 * Turns a request URL into a complete response by cutting it down to a path, resolving that to an
 * asset and wrapping the outcome as a 200 or a 500. The bounded function does the work, and the
 * unbounded one calls it with the largest possible limit.
 */
#include "host/scheme/answer_local_request.hpp"

#include <cstdint>
#include <string>
#include <utility>

#include "host/scheme/local_scheme.hpp"
#include "host/scheme/resolve_asset.hpp"

namespace kelto::host::scheme {

namespace {

std::string_view requested_path_of(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    if (!url.starts_with(local_origin)) {
        return {};
    }
    return url.substr(local_origin.size());
}

runtime::HttpResponse error_response(const std::string& message, std::string_view origin) {
    runtime::HttpResponse response;
    response.status = 500;
    response.headers.emplace_back("Content-Type", "text/plain");
    // Sent on failures too, so that a cross-origin fetch can read the message.
    response.headers.emplace_back("Access-Control-Allow-Origin", std::string(origin));
    response.body.assign(message.begin(), message.end());
    return response;
}

}  // namespace

std::optional<runtime::HttpResponse> answer_local_request_within(std::string_view request_url,
                                                                 std::string_view webview_origin,
                                                                 const AssetSource& assets,
                                                                 const SecurityConfig& security,
                                                                 std::size_t read_limit) {
    auto resolved = resolve_asset_within(requested_path_of(request_url), assets, read_limit);
    if (!resolved) {
        return std::nullopt;
    }
    // Two layers: the empty optional above means the read limit was exceeded, the error here means
    // no asset could be read.
    auto& answer = *resolved;
    if (!answer) {
        return error_response(answer.error(), webview_origin);
    }
    runtime::HttpResponse response;
    response.status = 200;
    if (security.headers) {
        // This assignment replaces the whole header list, so it has to come before the headers
        // appended below.
        response.headers = *security.headers;
    }
    response.headers.emplace_back("Access-Control-Allow-Origin", std::string(webview_origin));
    response.headers.emplace_back("Content-Type", std::move(answer->content_type));
    if (answer->policy) {
        response.headers.emplace_back("Content-Security-Policy", std::move(*answer->policy));
    }
    response.body = std::move(answer->body);
    return response;
}

runtime::HttpResponse answer_local_request(std::string_view request_url,
                                           std::string_view webview_origin,
                                           const AssetSource& assets,
                                           const SecurityConfig& security) {
    // The dereference holds because no entry size can exceed SIZE_MAX, the only case that gives an
    // empty result.
    return *answer_local_request_within(request_url, webview_origin, assets, security, SIZE_MAX);
}

}  // namespace kelto::host::scheme
