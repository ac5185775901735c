/*
 * Rebuilds a response's headers for the engine in one pass that sets the content type aside and
 * collects the rest, then joins them in a fixed order. The length is taken from the body, so the
 * body must be final before the call.
 */
#include "host/scheme/delivery_headers.hpp"

#include "runtime/ascii.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace kelto::host::scheme {

namespace {

// Space is allowed alongside tab and 0x21-0x7E: ordinary values ("text/html; charset=utf-8")
// contain it and HTTP field values permit it.
bool is_deliverable_value(std::string_view value) {
    // Bytes above 0x7F fail whether char is signed or not: they are either negative or greater
    // than '~'. CR and LF fail as well, and an empty value passes.
    return std::ranges::all_of(value, [](char c) { return c == '\t' || (c >= ' ' && c <= '~'); });
}

}  // namespace

runtime::HttpHeaders engine_delivery_headers(const runtime::HttpResponse& response) {
    std::optional<std::string> content_type;
    runtime::HttpHeaders others;
    for (const auto& [name, value] : response.headers) {
        std::string lowered = runtime::to_lower_ascii(name);
        // Checked before the name, so an unusable Content-Type does not take the place of a later
        // usable one.
        if (!is_deliverable_value(value)) {
            continue;
        }
        if (lowered == "content-type") {
            if (!content_type) {
                content_type = value;
            }
        } else if (lowered != "content-length") {
            others.emplace_back(std::move(lowered), value);
        }
    }
    runtime::HttpHeaders delivered;
    delivered.reserve(others.size() + 2);
    delivered.emplace_back("content-type", content_type.value_or("application/octet-stream"));
    delivered.emplace_back("content-length", std::to_string(response.body.size()));
    std::ranges::move(others, std::back_inserter(delivered));
    return delivered;
}

}  // namespace kelto::host::scheme
