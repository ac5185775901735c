/*
 * Joins the listener registry to the web views that run page scripts. listen numbers a listener,
 * has the page record it and then stores it. The emit functions differ in the filter they hand to
 * deliver, which walks the current web views and sends a script with the matching ids to those
 * that have an entry for the event.
 */
#include "host/events/event_hub.hpp"

#include <optional>

#include "host/events/event_name.hpp"
#include "host/events/event_scripts.hpp"

namespace kelto::host::events {
namespace {

std::string not_handed_over(std::string_view label) {
    return "failed to evaluate script in webview `" + std::string(label) + "`";
}

}  // namespace

std::expected<std::uint32_t, std::string> EventHub::listen(std::string_view webview_label,
                                                           std::string_view event,
                                                           const EventTarget& target,
                                                           std::uint32_t handler) {
    // Taken before the script is built, because the script carries the id. A failed evaluation
    // leaves a gap in the numbering, which does no harm: ids need to be distinct, not consecutive,
    // and so relaxed ordering is enough.
    const std::uint32_t id = next_id_.fetch_add(1, std::memory_order_relaxed);
    if (!targets_.evaluate_in_webview(webview_label, listen_script(event, target, id, handler))) {
        return std::unexpected(not_handed_over(webview_label));
    }
    // Stored after the script has been handed over, so a failure leaves no entry that later
    // emissions would try to reach.
    registry_.add(webview_label, event, Listener{target, id});
    return id;
}

void EventHub::unlisten(std::string_view event, std::uint32_t event_id) {
    registry_.remove(event, event_id);
}

std::expected<void, std::string> EventHub::emit(std::string_view event,
                                                std::string_view payload_json) {
    return deliver(event, payload_json, [](const EventTarget&) { return true; });
}

std::expected<void, std::string> EventHub::emit_to(const EventTarget& target,
                                                   std::string_view event,
                                                   std::string_view payload_json) {
    if (target.kind == TargetKind::any) {
        return emit(event, payload_json);
    }
    return deliver(event, payload_json,
                   [&](const EventTarget& listener) { return listener_hears(listener, target); });
}

std::expected<void, std::string> EventHub::emit_to_window(std::string_view window_label,
                                                          std::string_view event,
                                                          std::string_view payload_json) {
    return deliver(event, payload_json, [&](const EventTarget& listener) {
        return listener_hears_window(listener, window_label);
    });
}

std::expected<void, std::string> EventHub::emit_to_webview(std::string_view webview_label,
                                                           std::string_view event,
                                                           std::string_view payload_json) {
    return deliver(event, payload_json, [&](const EventTarget& listener) {
        return listener_hears_webview(listener, webview_label);
    });
}

bool EventHub::has_window_listener(std::string_view event, std::string_view window_label) const {
    return registry_.any(event, [&](const EventTarget& listener) {
        // Any listeners pass listener_hears_window, so they are ruled out first; a page that
        // listens to everything does not count as listening to this window.
        return listener.kind != TargetKind::any && listener_hears_window(listener, window_label);
    });
}

std::expected<void, std::string> EventHub::deliver(std::string_view event,
                                                   std::string_view payload_json,
                                                   const ListenerRegistry::Filter& filter) {
    if (!is_valid_event_name(event)) {
        return std::unexpected(invalid_emitted_event_name(event));
    }
    // The web view list first, then the registry: the lock order every emitter keeps.
    const auto labels = targets_.webview_labels();
    std::optional<std::string> failed;
    // The visitor runs under the registry's non-recursive mutex, so evaluate_in_webview must not
    // call back into the registry on this thread. With labels a, b and c all having the event and
    // b failing, a has its script, c is not tried and the error names b.
    registry_.collect(
        event, labels, filter,
        [&](const std::string& label, const std::vector<std::uint32_t>& ids) {
            if (targets_.evaluate_in_webview(label, delivery_script(event, payload_json, ids))) {
                return true;
            }
            failed = label;
            return false;
        });
    if (failed) {
        return std::unexpected(not_handed_over(*failed));
    }
    return {};
}

}  // namespace kelto::host::events
