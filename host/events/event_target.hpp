#pragma once
// Who an event is for, and which listeners an emission to a target reaches.
#include <expected>
#include <string>

#include <boost/json/value.hpp>

namespace kelto::host::events {

enum class TargetKind { any, any_label, app, window, webview, webview_window };

struct EventTarget {
    TargetKind kind = TargetKind::any;
    // Empty for Any and App.
    std::string label;

    static EventTarget any() { return {}; }
    static EventTarget app() { return {TargetKind::app, {}}; }
    static EventTarget any_label(std::string l) { return {TargetKind::any_label, std::move(l)}; }
    static EventTarget window(std::string l) { return {TargetKind::window, std::move(l)}; }
    static EventTarget webview(std::string l) { return {TargetKind::webview, std::move(l)}; }
    static EventTarget webview_window(std::string l) {
        return {TargetKind::webview_window, std::move(l)};
    }
    bool operator==(const EventTarget&) const = default;
};

// Reads {"kind": ..., "label": ...}; the failure is the cause a page is told.
std::expected<EventTarget, std::string> parse_event_target(const boost::json::value& value);

// The object form the page keeps with its listener.
boost::json::value event_target_to_json(const EventTarget& target);

// Whether a listener registered with `listener` hears an emission to `emission`.
bool listener_hears(const EventTarget& listener, const EventTarget& emission);

// Built-in events of a window go to Any listeners and Window or WebviewWindow of its label.
bool listener_hears_window(const EventTarget& listener, std::string_view window_label);
// Built-in events of a web view go to Any listeners and Webview or WebviewWindow of its label.
bool listener_hears_webview(const EventTarget& listener, std::string_view webview_label);

}  // namespace kelto::host::events
