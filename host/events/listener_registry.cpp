/*
 * Keeps the listeners in nested maps and answers which ids should receive an event. add and remove
 * change the maps, while any and collect read them. All four hold the mutex throughout, even while
 * a caller's filter or visitor runs, so those callbacks must not call the registry again on the
 * same thread.
 */
#include "host/events/listener_registry.hpp"

#include <algorithm>

namespace kelto::host::events {

void ListenerRegistry::add(std::string_view webview_label, std::string_view event,
                           Listener listener) {
    std::lock_guard lock(mutex_);
    // try_emplace leaves an existing entry alone, so earlier listeners of the page are kept and
    // the new one goes to the end.
    auto webview = webviews_.try_emplace(std::string(webview_label)).first;
    auto listeners = webview->second.try_emplace(std::string(event)).first;
    listeners->second.push_back(std::move(listener));
}

void ListenerRegistry::remove(std::string_view event, std::uint32_t id) {
    std::lock_guard lock(mutex_);
    for (auto& [label, by_event] : webviews_) {
        auto listeners = by_event.find(event);
        if (listeners == by_event.end()) {
            continue;
        }
        std::erase_if(listeners->second, [id](const Listener& l) { return l.id == id; });
        // An empty list has to go, because collect visits a web view for having an entry at all,
        // even with no ids. The erase touches the inner map, so the outer loop stays valid.
        if (listeners->second.empty()) {
            by_event.erase(listeners);
        }
    }
}

bool ListenerRegistry::any(std::string_view event, const Filter& filter) const {
    std::lock_guard lock(mutex_);
    for (const auto& [label, by_event] : webviews_) {
        auto listeners = by_event.find(event);
        if (listeners != by_event.end() &&
            std::ranges::any_of(listeners->second,
                                [&](const Listener& l) { return filter(l.target); })) {
            return true;
        }
    }
    return false;
}

bool ListenerRegistry::collect(
    std::string_view event, const std::vector<std::string>& webview_labels, const Filter& filter,
    const std::function<bool(const std::string&, const std::vector<std::uint32_t>&)>& visit) const {
    std::lock_guard lock(mutex_);
    std::vector<std::uint32_t> ids;
    for (const auto& label : webview_labels) {
        auto webview = webviews_.find(label);
        if (webview == webviews_.end()) {
            continue;
        }
        auto listeners = webview->second.find(event);
        if (listeners == webview->second.end()) {
            continue;
        }
        // One buffer serves every web view, so a visitor must copy the ids it wants to keep.
        ids.clear();
        for (const auto& listener : listeners->second) {
            if (filter(listener.target)) {
                ids.push_back(listener.id);
            }
        }
        if (!visit(label, ids)) {
            return false;
        }
    }
    return true;
}

}  // namespace kelto::host::events
