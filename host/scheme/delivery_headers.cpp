#include "host/scheme/delivery_headers.hpp"

#include "runtime/ascii.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace kelto::host::scheme {

namespace {

// Space is allowed alongside tab and 0x21-0x7E: ordinary values ("text/html; charset=utf-8")
// contain it and HTTP field values permit it.
bool is_deliverable_value(std::string_view value) {
    // Bytes above 0x7F fail whether char is signed or not: they are either negative or greater
    // than '~'. CR and LF fail as well, and an empty value passes.
    return std::ranges::all_of(value, [](char c) { return c == '\t' || (c >= ' ' && c <= '~'); });
}

void lower_in_place(std::string& name) {
    for (char& c : name) {
        c = runtime::to_lower_ascii(c);
    }
}

}  // namespace

runtime::HttpHeaders engine_delivery_headers(runtime::HttpHeaders headers, std::size_t body_size) {
    runtime::HttpHeaders delivered;
    delivered.reserve(headers.size() + 2);
    delivered.emplace_back("content-type", std::string());
    delivered.emplace_back("content-length", std::to_string(body_size));
    bool typed = false;
    for (auto& [name, value] : headers) {
        if (!is_deliverable_value(value)) {
            continue;
        }
        lower_in_place(name);
        if (name == "content-type") {
            if (!std::exchange(typed, true)) {
                delivered.front().second = std::move(value);
            }
        } else if (name != "content-length") {
            delivered.emplace_back(std::move(name), std::move(value));
        }
    }
    if (!typed) {
        delivered.front().second = "application/octet-stream";
    }
    return delivered;
}

}  // namespace kelto::host::scheme
