// The floor for the end-to-end benchmarks: one window with one web view showing a page (from a
// custom scheme, or the service's stand-in over HTTP), and nothing else. It takes the test host's
// options (--url, --assets, --label) so that the driver starts both the same way; --label is
// accepted and ignored.
//
// For the bridge benchmarks it also answers the least a bridge could: POSTs to the "ipc" scheme
// are echoed (body and content type), and a string posted to the "ipc" script message handler is
// handed back by evaluating window.__floorAnswer(<the text>), wrapped in JSON.parse when large.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr const char* kScheme = "shell";
constexpr const char* kDataFolder = "kelto-bench-floor";
constexpr const char* kUserAgent =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
    "KeltoDesktop";

// The match is on the exact, case-sensitive ending: "/bench.html" gives text/html, while
// "/bench.HTML" and names without a listed ending fall through to text/plain.
const char* content_type_of(std::string_view path) {
    if (path.ends_with(".html")) {
        return "text/html";
    }
    if (path.ends_with(".js")) {
        return "text/javascript";
    }
    return "text/plain";
}

// Answered before returning: reading a small file is cheaper than any hand-off.
void answer_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto* assets = static_cast<const std::string*>(data);
    const std::string_view path = webkit_uri_scheme_request_get_path(request);
    gchar* contents = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    // Refuses two dots anywhere in the path, so a file named "a..b.js" is refused as well as
    // "/../x".
    const bool inside = path.find("..") == std::string_view::npos;
    const std::string file = *assets + "/" + std::string(path);
    // The path test comes first, so a refused path never reaches the disk and leaves error null; a
    // failed read sets error itself. The block below relies on that difference to have exactly one
    // error to send and free.
    if (!inside || !g_file_get_contents(file.c_str(), &contents, &length, &error)) {
        if (error == nullptr) {
            error = g_error_new_literal(G_FILE_ERROR, G_FILE_ERROR_NOENT, "not found");
        }
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    // The stream takes over contents and frees it with g_free when it is finalized, so there is no
    // g_free here. Only our own reference to the stream is dropped below; the request holds
    // another while WebKit reads.
    GInputStream* stream =
        g_memory_input_stream_new_from_data(contents, static_cast<gssize>(length), g_free);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(length),
                                     content_type_of(path));
    g_object_unref(stream);
}

constexpr const char* kBridgeScheme = "ipc";

// Goes through a response object, unlike answer_request, because the plain finish call cannot
// carry HTTP headers. The body stays the caller's to release: the stream takes its own reference.
void finish_with(WebKitURISchemeRequest* request, GBytes* body, const char* content_type) {
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
    g_object_unref(stream);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "access-control-allow-origin", "*");
    soup_message_headers_append(headers, "access-control-allow-headers", "*");
    // The response takes ownership of the headers, so they are not released here.
    webkit_uri_scheme_response_set_http_headers(response, headers);
    if (content_type != nullptr) {
        webkit_uri_scheme_response_set_content_type(response, content_type);
    }
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
}

// Echoes a POST's body with its content type; answers anything else empty.
void answer_bridge_request(WebKitURISchemeRequest* request, gpointer) {
    const std::string_view method = webkit_uri_scheme_request_get_http_method(request);
    // The getter hands over a reference, so each path below has to release the body once.
    GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
    if (method != "POST" || body == nullptr) {
        if (body != nullptr) {
            g_object_unref(body);
        }
        GBytes* empty = g_bytes_new(nullptr, 0);
        finish_with(request, empty, nullptr);
        g_bytes_unref(empty);
        return;
    }
    GByteArray* bytes = g_byte_array_new();
    guint8 chunk[65536];
    gssize read = 0;
    // Reads until the stream reports its end with 0. A read may return less than a full chunk, so
    // the count it returns is what gets appended: a body of 150000 bytes takes at least three
    // rounds.
    while ((read = g_input_stream_read(body, chunk, sizeof chunk, nullptr, nullptr)) > 0) {
        g_byte_array_append(bytes, chunk, static_cast<guint>(read));
    }
    g_object_unref(body);
    // Turns the array into immutable bytes without copying and frees the array itself, so bytes
    // must not be used after this.
    GBytes* echoed = g_byte_array_free_to_bytes(bytes);
    // Parameters are left out of the result: "text/plain; charset=utf-8" is echoed as
    // "text/plain". The string belongs to the request's headers and is used before the request is
    // let go.
    const char* type = soup_message_headers_get_content_type(
        webkit_uri_scheme_request_get_http_headers(request), nullptr);
    finish_with(request, echoed, type != nullptr ? type : "application/octet-stream");
    g_bytes_unref(echoed);
}

// The posted text is expected to be JSON, since it is pasted into the script as an expression.
// Values that are not strings are dropped without an answer.
void answer_bridge_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                           gpointer view) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(value)) {
        return;
    }
    gchar* text = jsc_value_to_string(value);
    // A view into text, not a copy, so text can be freed only after the script is complete.
    const std::string_view json = text;
    std::string script = "window.__floorAnswer(";
    // Up to 10240 bytes the JSON is written straight into the call as a literal; from 10241 on it
    // becomes a string for JSON.parse, which engines read faster than a large literal.
    if (json.size() > 10240) {
        script += "JSON.parse('";
        for (const char c : json) {
            // Inside the single-quoted literal a backslash or quote would be taken by the script
            // parser, so each gets a backslash in front. The JSON text "it's\n" becomes
            // "it\'s\\n", and JSON.parse then sees the original again.
            if (c == '\\' || c == '\'') {
                script += '\\';
            }
            script += c;
        }
        script += "')";
    } else {
        script += json;
    }
    script += ")";
    g_free(text);
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), script.data(),
                                        static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

WebKitWebContext* make_context(std::string* assets) {
    gchar* data_dir = g_build_filename(g_get_user_data_dir(), kDataFolder, nullptr);
    gchar* cache_dir = g_build_filename(g_get_user_cache_dir(), kDataFolder, nullptr);
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data_dir, "base-cache-directory", cache_dir, nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    // Needs data_dir, so it is built before the frees below.
    gchar* cookie_file = g_build_filename(data_dir, "cookies.sqlite", nullptr);
    webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(context),
                                                 cookie_file,
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_free(cookie_file);
    g_free(cache_dir);
    g_free(data_dir);

    // The context keeps the bare pointer and has no destroy callback for it, so the caller's
    // string must outlive the context.
    webkit_web_context_register_uri_scheme(context, kScheme, answer_request, assets, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    // Secure lets the page use features kept for secure origins; CORS-enabled lets scripts make
    // cross-origin requests to the scheme. The bridge scheme needs both as well, because the page
    // calls it from another origin.
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
    webkit_web_context_register_uri_scheme(context, kBridgeScheme, answer_bridge_request, nullptr,
                                           nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(security, kBridgeScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kBridgeScheme);
    return context;
}

}  // namespace

int main(int argc, char** argv) {
    std::string url = "shell://localhost/bench.html";
    std::string assets = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Options come in pairs, so a last argument standing alone ends the program with 2 before
        // its name is even checked.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "kelto_bench_floor: %s needs a value\n", argv[i]);
            return 2;
        }
        const char* value = argv[++i];
        if (option == "--url") {
            url = value;
        } else if (option == "--assets") {
            assets = value;
        } else if (option != "--label") {
            // The index already points at the value, so the option's name is one back.
            std::fprintf(stderr, "kelto_bench_floor: unknown option %s\n", argv[i - 1]);
            return 2;
        }
    }

    gtk_init(nullptr, nullptr);
    // The page is asked for as early as a bare program can: right after the toolkit starts,
    // before the window exists.
    WebKitWebContext* context = make_context(&assets);
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_user_agent(settings, kUserAgent);
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    GtkWidget* view =
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                                "user-content-manager", content, nullptr));
    g_object_unref(settings);
    // The signal's detail "ipc" must match the name registered below, or messages would not
    // arrive. Connecting before registering leaves no moment when a message could come in unheard.
    g_signal_connect(content, "script-message-received::ipc", G_CALLBACK(answer_bridge_message),
                     view);
    webkit_user_content_manager_register_script_message_handler(content, kBridgeScheme);
    g_object_unref(content);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), url.c_str());

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Kelto floor");
    gtk_window_set_default_size(GTK_WINDOW(window), 460, 780);
    // Placed as the product's window is, so that both show the page at the same spot.
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    // The new view has a floating reference, which the window takes over here; that is why main
    // does not release the view.
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    gtk_widget_show_all(window);
    gtk_main();
    g_object_unref(context);
    return 0;
}
