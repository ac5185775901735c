#pragma once
// The scripts the host evaluates in a page for its event listeners: the listen script filled from
// the template event_listen.js, and the delivery of an emission. Callers pass only event names
// that passed the name rule.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/events/event_target.hpp"

namespace kelto::host::events {

// Records listener `event_id` of `event` in the page's registry, with the callback that hears it.
std::string listen_script(std::string_view event, const EventTarget& target, std::uint32_t event_id,
                          std::uint32_t handler);

// Hands one emission to the page's dispatch function for the listeners `ids`.
std::string delivery_script(std::string_view event, std::string_view payload_json,
                            std::span<const std::uint32_t> ids);

}  // namespace kelto::host::events
