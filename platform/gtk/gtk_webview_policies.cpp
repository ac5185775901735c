#include "platform/gtk/gtk_webview_policies.hpp"

#include <memory>
#include <string>
#include <string_view>

#include "platform/gtk/callback_data.hpp"
#include "platform/gtk/main_thread_ref.hpp"
#include "platform/gtk/pending_source.hpp"
#include "runtime/restart_budget.hpp"

namespace kelto::platform::gtk {
namespace {

constexpr const char* kPolicyStateKey = "kelto-policy-state";
constexpr const char* kDownloadsRefusedKey = "kelto-downloads-refused";

// Per web view; freed with it.
struct PolicyState {
    runtime::RestartBudget reloads;
    // Set by a reload after a crash, cleared when its replacement process commits a page.
    bool reload_pending_start = false;
    PendingSource reload_source;
};

using HeldPermissionRequest = MainThreadRef<WebKitPermissionRequest>;

bool is_attachment(WebKitURIResponse* response) {
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    if (headers == nullptr) {
        return false;
    }
    const char* disposition = soup_message_headers_get_one(headers, "Content-Disposition");
    if (disposition == nullptr) {
        return false;
    }
    std::string_view value = disposition;
    value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
    return g_ascii_strncasecmp(value.data(), "attachment", 10) == 0;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
            // Every navigation stays in this window, to any site or scheme.
            webkit_policy_decision_use(decision);
            return TRUE;
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            webkit_policy_decision_ignore(decision);
            return TRUE;
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
            auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            WebKitURIResponse* response =
                webkit_response_policy_decision_get_response(response_decision);
            // The engine would save what it cannot show; nothing is ever saved here.
            if (!webkit_response_policy_decision_is_mime_type_supported(response_decision) ||
                is_attachment(response)) {
                webkit_policy_decision_ignore(decision);
            } else {
                webkit_policy_decision_use(decision);
            }
            return TRUE;
        }
    }
    return FALSE;
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) {
    // No new windows: the page's open call yields none.
    return nullptr;
}

gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
    // alert, confirm and prompt show nothing (confirm answers false, prompt null); leaving a
    // page is never held up by a question either.
    if (webkit_script_dialog_get_dialog_type(dialog) ==
        WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
    }
    return TRUE;
}

std::string describe_origin(WebKitWebView* view) {
    const char* uri = webkit_web_view_get_uri(view);
    if (uri == nullptr) {
        return "This page";
    }
    g_autoptr(GUri) parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    std::string origin = uri;
    if (parsed != nullptr && g_uri_get_host(parsed) != nullptr) {
        origin = g_uri_get_host(parsed);
    }
    return "“" + origin + "”";
}

void on_permission_answer(GtkDialog* dialog, gint response, gpointer data) {
    WebKitPermissionRequest* request = static_cast<HeldPermissionRequest*>(data)->get();
    if (response == GTK_RESPONSE_ACCEPT) {
        webkit_permission_request_allow(request);
    } else {
        webkit_permission_request_deny(request);
    }
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
    if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
        return FALSE;  // the engine refuses the rest
    }
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    const bool camera = webkit_user_media_permission_is_for_video_device(media);
    const bool microphone = webkit_user_media_permission_is_for_audio_device(media);
    const char* what = camera && microphone ? "your camera and microphone"
                       : camera             ? "your camera"
                                            : "your microphone";
    const std::string question = describe_origin(view) + " wants to use " + what + ". Allow it?";
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
    GtkWidget* dialog = gtk_message_dialog_new(
        GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr, GTK_DIALOG_DESTROY_WITH_PARENT,
        GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", question.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), camera ? "Camera" : "Microphone");
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Deny", GTK_RESPONSE_REJECT, "_Allow",
                           GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_REJECT);
    // Answered once, whether by a button or by closing the dialog, which holds the request until
    // it goes.
    g_signal_connect_data(
        dialog, "response", G_CALLBACK(on_permission_answer),
        hand_over(std::make_unique<HeldPermissionRequest>(HeldPermissionRequest::ref(request))),
        destroy_closure_data<HeldPermissionRequest>, GConnectFlags{});
    gtk_widget_show(dialog);
    return TRUE;
}

PolicyState& policy_state(WebKitWebView* view) {
    return *static_cast<PolicyState*>(g_object_get_data(G_OBJECT(view), kPolicyStateKey));
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event == WEBKIT_LOAD_COMMITTED) {
        policy_state(view).reload_pending_start = false;
    }
}

void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                               gpointer) {
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
        return;
    }
    // Reloaded at once, a few times a streak. A replacement that died before it showed a page is
    // not replaced again, nor is anything past the budget: the view keeps the engine's page.
    // Every reload starts a process, and one that dies during its launch makes the engine end
    // the whole application, so the number of starts is what is bounded.
    PolicyState& state = policy_state(view);
    if (state.reload_source.pending()) {
        return;
    }
    const bool got_going = !state.reload_pending_start;
    if (!state.reloads.on_failure(runtime::RestartBudget::Clock::now(), got_going)) {
        return;
    }
    state.reload_pending_start = true;
    // After the engine has finished telling of the termination.
    state.reload_source.hold(g_idle_add(
        [](gpointer data) -> gboolean {
            auto* reloaded = WEBKIT_WEB_VIEW(data);
            policy_state(reloaded).reload_source.ran();
            webkit_web_view_reload(reloaded);
            return G_SOURCE_REMOVE;
        },
        view));
}

gboolean on_decide_destination(WebKitDownload* download, gchar*, gpointer) {
    webkit_download_cancel(download);
    return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
    // Downloads that skip the response decision (a same-origin download link) end here.
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
    webkit_download_cancel(download);
}

void refuse_downloads(WebKitWebContext* context) {
    if (g_object_get_data(G_OBJECT(context), kDownloadsRefusedKey) != nullptr) {
        return;
    }
    g_object_set_data(G_OBJECT(context), kDownloadsRefusedKey, GINT_TO_POINTER(1));
    g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace

void attach_webview_policies(WebKitWebView* view) {
    g_object_set_data_full(G_OBJECT(view), kPolicyStateKey,
                           hand_over(std::make_unique<PolicyState>()), destroy_data<PolicyState>);
    refuse_downloads(webkit_web_view_get_context(view));
    // Without it getUserMedia does not exist and the permission dialog is never asked.
    webkit_settings_set_enable_media_stream(webkit_web_view_get_settings(view), TRUE);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
    g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), nullptr);
    g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated),
                     nullptr);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
}

}  // namespace kelto::platform::gtk
