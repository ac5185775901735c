#include "host/window/window_spec.hpp"

#include "host/window/window_geometry.hpp"

namespace kelto::host {

platform::WindowSpec make_window_spec(const WindowConfig& config,
                                      const std::vector<platform::Monitor>& monitors,
                                      const runtime::RgbaImage& default_icon,
                                      const std::vector<platform::SharedPixels>& default_sizes) {
    const auto geometry = compute_window_geometry(config, monitors);
    platform::WindowSpec spec;
    spec.title = config.title;
    spec.content_size = geometry.content_size;
    spec.min_content_size = geometry.min_content_size;
    spec.max_content_size = geometry.max_content_size;
    spec.position = geometry.position;
    spec.resizable = config.resizable;
    spec.minimizable = config.minimizable;
    spec.maximizable = config.maximizable;
    spec.closable = config.closable;
    spec.decorations = config.decorations;
    spec.always_on_top = config.always_on_top;
    spec.always_on_bottom = config.always_on_bottom;
    spec.visible_on_all_workspaces = config.visible_on_all_workspaces;
    spec.skip_taskbar = config.skip_taskbar;
    spec.fullscreen = config.fullscreen;
    spec.maximized = config.maximized;
    spec.visible = config.visible;
    spec.focus = config.focus;
    spec.focusable = config.focusable;
    spec.background_color = config.background_color;
    spec.theme = config.theme;
    spec.icon = default_icon;
    spec.icon_sizes = default_sizes;
    spec.drag_drop_enabled = config.drag_drop_enabled;
    spec.accept_first_mouse = config.accept_first_mouse;
    return spec;
}

platform::WebViewSpec make_webview_spec(const WindowConfig& config, std::string resolved_url) {
    platform::WebViewSpec spec;
    spec.url = std::move(resolved_url);
    spec.user_agent = config.user_agent;
    if (config.incognito) {
        spec.data_store = platform::data_store::Ephemeral{};
    } else if (config.data_store_identifier) {
        spec.data_store = platform::data_store::Identified{*config.data_store_identifier};
    }
    spec.javascript_disabled = config.javascript_disabled;
    spec.background_color = config.background_color;
    spec.throttling = config.background_throttling;
    spec.proxy_url = config.proxy_url;
    return spec;
}

}  // namespace kelto::host
