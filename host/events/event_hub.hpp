#pragma once
// Events between host and pages: the application-wide event id counter, the listener registry,
// and emission to every web view whose listeners match. Main thread, except where noted.
#include <atomic>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "host/events/event_target.hpp"
#include "host/events/listener_registry.hpp"
#include "host/events/script_targets.hpp"

namespace kelto::host::events {

class EventHub {
  public:
    explicit EventHub(ScriptTargets& targets) : targets_(targets) {}

    // Registers a listener of the page in `webview_label` and answers its new id. The name must
    // already have passed the name rule.
    std::expected<std::uint32_t, std::string> listen(std::string_view webview_label,
                                                     std::string_view event,
                                                     const EventTarget& target,
                                                     std::uint32_t handler);
    // Any thread.
    void unlisten(std::string_view event, std::uint32_t event_id);

    // `payload_json` is serialised JSON ("null" for none). A failure names the web view the
    // emission stopped at; the web views before it have received the event.
    std::expected<void, std::string> emit(std::string_view event, std::string_view payload_json);
    std::expected<void, std::string> emit_to(const EventTarget& target, std::string_view event,
                                             std::string_view payload_json);
    std::expected<void, std::string> emit_to_window(std::string_view window_label,
                                                    std::string_view event,
                                                    std::string_view payload_json);
    std::expected<void, std::string> emit_to_webview(std::string_view webview_label,
                                                     std::string_view event,
                                                     std::string_view payload_json);

    // Whether any page listens for `event` with a Window or WebviewWindow target of that label.
    // Any thread.
    bool has_window_listener(std::string_view event, std::string_view window_label) const;

  private:
    std::expected<void, std::string> deliver(std::string_view event, std::string_view payload_json,
                                             const ListenerRegistry::Filter& filter);

    ScriptTargets& targets_;
    ListenerRegistry registry_;
    std::atomic<std::uint32_t> next_id_{0};
};

}  // namespace kelto::host::events
