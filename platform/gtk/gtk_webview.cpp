#include "platform/gtk/gtk_webview.hpp"

#include <jsc/jsc.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/gtk/callback_data.hpp"
#include "platform/gtk/gtk_context_menu.hpp"
#include "platform/gtk/gtk_page_throttling.hpp"
#include "platform/gtk/gtk_side_buttons.hpp"
#include "platform/gtk/gtk_web_contexts.hpp"
#include "platform/gtk/gtk_webview_policies.hpp"
#include "runtime/allocator.hpp"
#include "runtime/fatal.hpp"

namespace kelto::platform::gtk {
namespace {

constexpr const char* kHostKey = "kelto-webview";
// A script world of our own, entered only by the relay below and only in the main frame: the
// message handler lives there, so a sub-frame's scripts have no way to it.
constexpr const char* kBridgeWorld = "kelto-bridge";

// The relay, in the bridge world of the main frame: a page-world script posts a text by
// dispatching at its document a CustomEvent whose type is the handler's name. The listener is the
// first on the window, in the capture phase, and stops the event there, so no page listener sees
// the text. A sub-frame's document is another node tree: its events never reach this window.
std::string relay_script(const std::string& handler_name) {
    for (const char c : handler_name) {
        if (!g_ascii_isalnum(c) && c != '_') {
            runtime::fatal("message handler name must be letters, digits and _");
        }
    }
    return "(function () {\n"
           "  const handler = window.webkit.messageHandlers['" +
           handler_name +
           "'];\n"
           "  window.addEventListener('" +
           handler_name +
           "', (event) => {\n"
           "    event.stopImmediatePropagation();\n"
           "    if (typeof event.detail === 'string') {\n"
           "      handler.postMessage(event.detail);\n"
           "    }\n"
           "  }, true);\n"
           "})();\n";
}

void on_load_changed(WebKitWebView* engine_view, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_COMMITTED) {
        auto* view = static_cast<GtkWebView*>(data);
        const gchar* uri = webkit_web_view_get_uri(engine_view);
        view->set_committed_url(uri != nullptr ? uri : "");
        runtime::call_or_die([&] { view->observer().on_load_committed(); });
    }
}

// The 4.1 API hands the message over as a JavaScript result; only strings are messages.
void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto* view = static_cast<GtkWebView*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (value == nullptr || !jsc_value_is_string(value)) {
        return;
    }
    // Freed when the handler returns; the handler parses it at once, so it is not copied.
    g_autofree gchar* text = jsc_value_to_string(value);
    const std::string_view message = text != nullptr ? text : "";
    // The signal does not name the posting frame, but only the main frame's relay can post (the
    // handler is in its own world), so the main frame's committed document is the sender.
    runtime::call_or_die(
        [&] { view->observer().on_script_message(message, view->committed_url()); });
    runtime::note_body_size(message.size());
}

void on_script_finished(GObject* source, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<ScriptResultCallback> on_done = take_back<ScriptResultCallback>(data);
    g_autoptr(GError) error = nullptr;
    g_autoptr(JSCValue) value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    ScriptResult outcome;
    if (value == nullptr &&
        !g_error_matches(error, WEBKIT_JAVASCRIPT_ERROR, WEBKIT_JAVASCRIPT_ERROR_INVALID_RESULT)) {
        // A value the engine cannot hand back (a node, a function) still means the script ran;
        // only the value, which nobody asks for, is lost.
        outcome = std::unexpected(std::string(error != nullptr ? error->message : "script failed"));
    }
    runtime::call_or_die([&] { (*on_done)(std::move(outcome)); });
}

// A new reference.
WebKitSettings* make_settings(const WebViewSpec& spec) {
    WebKitSettings* settings = webkit_settings_new();
    if (spec.user_agent) {
        webkit_settings_set_user_agent(settings, spec.user_agent->c_str());
    }
    webkit_settings_set_enable_javascript(settings, !spec.javascript_disabled);
    webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
    webkit_settings_set_enable_tabs_to_links(settings, TRUE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    if (spec.throttling) {
        apply_page_throttling(settings, *spec.throttling);
    }
    return settings;
}

GdkRGBA to_gdk(const Rgba& color) {
    return {color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0};
}

}  // namespace

GtkWebView::GtkWebView(const WebViewSpec& spec, WebContexts& contexts, WebViewObserver& observer)
    : observer_(observer) {
    WebKitWebContext* context =
        contexts.context_for({.store = spec.data_store, .proxy_url = spec.proxy_url}, spec.schemes);
    g_autoptr(WebKitUserContentManager) content = webkit_user_content_manager_new();
    if (!spec.message_handler_name.empty()) {
        const std::string signal = "script-message-received::" + spec.message_handler_name;
        g_signal_connect(content, signal.c_str(), G_CALLBACK(on_script_message), this);
        webkit_user_content_manager_register_script_message_handler_in_world(
            content, spec.message_handler_name.c_str(), kBridgeWorld);
        g_autoptr(WebKitUserScript) relay = webkit_user_script_new_for_world(
            relay_script(spec.message_handler_name).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, relay);
    }
    for (const auto& source : spec.user_scripts) {
        g_autoptr(WebKitUserScript) script =
            webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
    }
    g_autoptr(WebKitSettings) settings = make_settings(spec);
    // Kept alive by us until our destructor, whatever GTK does with the widget.
    view_ = MainThreadRef<WebKitWebView>::sink(WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                     "settings", settings, nullptr)));
    WebKitWebView* view = view_.get();
    g_object_set_data(G_OBJECT(view), kHostKey, this);
    if (spec.background_color) {
        const GdkRGBA color = to_gdk(*spec.background_color);
        webkit_web_view_set_background_color(view, &color);
    }
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), this);
    attach_webview_policies(view);
    attach_side_buttons(view);
    attach_context_menu_filter(view);
}

GtkWebView::~GtkWebView() {
    WebKitWebView* view = view_.get();
    g_object_set_data(G_OBJECT(view), kHostKey, nullptr);
    g_signal_handlers_disconnect_by_data(view, this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view), this);
}

void GtkWebView::end_web_process() {
    // The termination is the host's own: the crash policy leaves it alone.
    webkit_web_view_terminate_web_process(view_.get());
}

GtkWebView* GtkWebView::from_engine(WebKitWebView* view) {
    if (view == nullptr) {
        return nullptr;
    }
    return static_cast<GtkWebView*>(g_object_get_data(G_OBJECT(view), kHostKey));
}

void GtkWebView::evaluate_script(std::string_view script, ScriptResultCallback on_done) {
    // The engine keeps the web view alive until the callback has run, so it always runs.
    GAsyncReadyCallback finished = nullptr;
    gpointer data = nullptr;
    if (on_done) {
        finished = on_script_finished;
        data = hand_over(std::make_unique<ScriptResultCallback>(std::move(on_done)));
    }
    webkit_web_view_evaluate_javascript(view_.get(), script.data(),
                                        static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, finished, data);
    runtime::note_body_size(script.size());
}

void GtkWebView::load_url(std::string_view url) {
    webkit_web_view_load_uri(view_.get(), std::string(url).c_str());
}

std::string GtkWebView::url() const {
    const gchar* uri = webkit_web_view_get_uri(view_.get());
    return uri != nullptr ? uri : "";
}

}  // namespace kelto::platform::gtk
