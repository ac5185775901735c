#pragma once
// The host's record of one window: its label, the native window (gone once closing has begun)
// and its web view.
#include <functional>
#include <memory>
#include <string>

#include "host/app/resource_table.hpp"
#include "host/window/webview_host.hpp"
#include "platform/platform.hpp"

namespace kelto::host {

class WindowRecord final : public platform::WindowObserver {
  public:
    using EventSink = std::function<void(const std::string& label, const platform::WindowEvent&)>;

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

  private:
    std::string label_;
    WebViewHost webview_;
    EventSink sink_;
    std::shared_ptr<ResourceTable> resources_ = std::make_shared<ResourceTable>();
    std::shared_ptr<ResourceTable> webview_resources_ = std::make_shared<ResourceTable>();
    std::unique_ptr<platform::Window> window_;
};

}  // namespace kelto::host
