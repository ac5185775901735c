#pragma once
// The host's record of one window: its label, the native window (gone once closing has begun),
// its web view and its event listeners.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "host/core/resource_table.hpp"
#include "host/lifecycle/run_event.hpp"
#include "host/window/webview_host.hpp"
#include "platform/window.hpp"
#include "platform/window_events.hpp"

namespace kelto::host {

class WindowRecord final : public platform::WindowObserver {
  public:
    using EventSink = std::function<void(const std::string& label, const platform::WindowEvent&)>;
    // Main thread. A close request comes with its veto handle.
    using Listener = std::function<void(const run_event::WindowEvent&)>;
    using ListenerId = std::uint64_t;

    WindowRecord(std::string label, std::string webview_origin, EventSink sink)
        : label_(label),
          webview_(std::move(label), std::move(webview_origin)),
          sink_(std::move(sink)) {}

    const std::string& label() const { return label_; }
    WebViewHost& webview() { return webview_; }
    ResourceTable& resources() { return *resources_; }
    ResourceTable& webview_resources() { return *webview_resources_; }
    // For commands that may still use a table while the window goes away.
    std::shared_ptr<ResourceTable> shared_resources() const { return resources_; }
    std::shared_ptr<ResourceTable> shared_webview_resources() const { return webview_resources_; }

    void attach(std::unique_ptr<platform::Window> window) {
        window_ = std::move(window);
        webview_.attach(window_->webview());
    }
    platform::Window* native() { return window_.get(); }
    // Hands the native window over for destruction; the record no longer has one.
    std::unique_ptr<platform::Window> release_native() {
        webview_.detach();
        return std::move(window_);
    }

    void on_window_event(const platform::WindowEvent& event) override { sink_(label_, event); }

    // Any thread.
    ListenerId listen(Listener listener) {
        std::lock_guard lock(listeners_mutex_);
        listeners_.emplace(++last_listener_id_, std::move(listener));
        return last_listener_id_;
    }
    void unlisten(ListenerId id) {
        std::lock_guard lock(listeners_mutex_);
        listeners_.erase(id);
    }
    // Main thread; in the order the listeners were added. They run on a copy of the table, so a
    // listener may add or remove listeners (its changes count from the next event).
    void notify_listeners(const run_event::WindowEvent& event) {
        std::map<ListenerId, Listener> current;
        {
            std::lock_guard lock(listeners_mutex_);
            current = listeners_;
        }
        for (const auto& [id, listener] : current) {
            listener(event);
        }
    }

  private:
    std::string label_;
    WebViewHost webview_;
    EventSink sink_;
    std::shared_ptr<ResourceTable> resources_ = std::make_shared<ResourceTable>();
    std::shared_ptr<ResourceTable> webview_resources_ = std::make_shared<ResourceTable>();
    std::unique_ptr<platform::Window> window_;

    std::mutex listeners_mutex_;
    std::map<ListenerId, Listener> listeners_;
    ListenerId last_listener_id_ = 0;
};

}  // namespace kelto::host
