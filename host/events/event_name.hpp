#pragma once
// Event names: Unicode letters and digits and "-", "/", ":", "_". Names pass this rule before they
// are placed into page scripts, where they sit inside single quotes unescaped.
#include <string>
#include <string_view>

namespace kelto::host::events {

// The empty name passes. Text that is not UTF-8 fails.
bool is_valid_event_name(std::string_view name);

// The cause given to a page whose command names an invalid event.
inline constexpr std::string_view kInvalidEventNameCause =
    "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";

// The error of a host emission with an invalid name.
std::string invalid_emitted_event_name(std::string_view name);

}  // namespace kelto::host::events
