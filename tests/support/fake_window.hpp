/*
 * Stands in for a native window by keeping its whole state in public fields. The constructor fills
 * `state_now` from the window's spec, and later queries read that state back, so a test can change
 * it at will. Requests from the host are recorded, and only some of them alter the state.
 * Destruction is the one event the window raises itself; for others a test calls the observers
 * kept here, which must outlive the window.
 */
#pragma once
// A window without a display: it reports what a test sets, records what the host asked of it,
// and tells its observer only what a test raises.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_queries.hpp"
#include "platform/menu.hpp"
#include "platform/web_view.hpp"
#include "platform/window.hpp"
#include "platform/window_events.hpp"
#include "tests/support/fake_web_view.hpp"

namespace kelto::test {

class FakeWindow final : public platform::Window {
  public:
    // `view` is built from `webview_spec`, not from the parameter, which has been moved from by
    // then; `webview_spec` must therefore stay declared before `view`.
    FakeWindow(platform::WindowSpec window, platform::WebViewSpec webview,
               platform::WindowObserver& window_events, platform::WebViewObserver& webview_events)
        : window_spec(std::move(window)),
          webview_spec(std::move(webview)),
          window_observer(window_events),
          webview_observer(webview_events),
          view(webview_spec.url) {
        state_now.title = window_spec.title;
        state_now.resizable = window_spec.resizable;
        state_now.maximizable = window_spec.maximizable;
        state_now.minimizable = window_spec.minimizable;
        state_now.closable = window_spec.closable;
        state_now.decorated = window_spec.decorations;
        state_now.visible = window_spec.visible;
        state_now.always_on_top = window_spec.always_on_top;
        // The content size is taken over without applying a scale factor, and the cast drops any
        // fraction.
        state_now.inner_size = {static_cast<std::uint32_t>(window_spec.content_size.width),
                                static_cast<std::uint32_t>(window_spec.content_size.height)};
        // The web view fills the window at first; a test that changes `inner_size` later must
        // change this too if the two are to agree.
        state_now.webview_size = state_now.inner_size;
    }

    platform::WebView& webview() override { return view; }
    void destroy() override {
        if (!destroyed) {
            // Set before the observer is told, so a second destroy(), even one made from inside
            // the callback, raises no second event.
            destroyed = true;
            window_observer.on_window_event(platform::window_event::Destroyed{});
        }
    }
    double scale_factor() const override { return state_now.scale_factor; }
    platform::WindowState state() const override { return state_now; }
    std::optional<platform::Monitor> current_monitor() const override { return monitor; }
    void set_maximized(bool maximized) override {
        // Repeated requests are recorded as well, so the list shows the calls and `state_now` only
        // the latest outcome. No event is raised.
        maximize_requests.push_back(maximized);
        state_now.maximized = maximized;
    }
    void present() override { ++presented; }
    void set_window_menu(std::optional<std::vector<platform::MenuEntry>> entries,
                         platform::MenuObserver& observer) override {
        window_menu = std::move(entries);
        // Shared with popup_menu(): the latest successful call of either decides who is told.
        menu_observer = &observer;
    }
    std::expected<void, std::string> popup_menu(std::vector<platform::MenuEntry> entries,
                                                std::optional<platform::LogicalPosition> position,
                                                platform::MenuObserver& observer) override {
        // A failing popup returns before anything is recorded, leaving `popups` and
        // `menu_observer` as they were.
        if (!fail_popup.empty()) {
            return std::unexpected(fail_popup);
        }
        popups.push_back({std::move(entries), position});
        menu_observer = &observer;
        return {};
    }

    platform::WindowSpec window_spec;
    platform::WebViewSpec webview_spec;
    platform::WindowObserver& window_observer;
    platform::WebViewObserver& webview_observer;
    FakeWebView view;
    bool destroyed = false;
    // What the window reports; tests set it.
    platform::WindowState state_now;
    std::optional<platform::Monitor> monitor;
    std::vector<bool> maximize_requests;
    int presented = 0;
    // The window's own menu as last shown (none: the application menu), the menus popped up,
    // and whom to tell when an entry of either is chosen.
    std::optional<std::vector<platform::MenuEntry>> window_menu;
    struct Popup {
        std::vector<platform::MenuEntry> entries;
        std::optional<platform::LogicalPosition> position;
    };
    std::vector<Popup> popups;
    platform::MenuObserver* menu_observer = nullptr;
    // When set, popups fail with this text.
    std::string fail_popup;
};

}  // namespace kelto::test
