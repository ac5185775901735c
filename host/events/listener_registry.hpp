#pragma once
// The host's record of page listeners: web view label, then event name, then (target, id) in the
// order they were registered. One lock guards it all.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/events/event_target.hpp"

namespace kelto::host::events {

struct Listener {
    EventTarget target;
    std::uint32_t id = 0;
};

class ListenerRegistry {
  public:
    using Filter = std::function<bool(const EventTarget&)>;

    void add(std::string_view webview_label, std::string_view event, Listener listener);
    // Removes listener `id` of `event` from every web view.
    void remove(std::string_view event, std::uint32_t id);

    // Whether any web view has a listener of `event` whose target passes `filter`.
    bool any(std::string_view event, const Filter& filter) const;

    // For each label in `webview_labels` that has an entry for `event`, in that order, calls
    // `visit` with the label and the ids whose targets pass `filter` (possibly none), under the
    // lock, so that one emission's deliveries never interleave with registry changes. Stops at
    // the first visit that returns false.
    bool collect(std::string_view event, const std::vector<std::string>& webview_labels,
                 const Filter& filter,
                 const std::function<bool(const std::string& label,
                                          const std::vector<std::uint32_t>& ids)>& visit) const;

  private:
    using ByEvent = std::map<std::string, std::vector<Listener>, std::less<>>;
    mutable std::mutex mutex_;
    std::map<std::string, ByEvent, std::less<>> webviews_;
};

}  // namespace kelto::host::events
