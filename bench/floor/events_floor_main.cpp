// The floor for the event and channel benchmarks: one web view whose custom scheme serves the
// page and does the same deliveries as the host with nothing else: a script evaluated per
// emission or message, and a bare scheme fetch per large message. Options as the test host's
// (--url, --assets; --label is accepted and ignored).
//
//   shell://localhost/emit?event=NAME&ids=1,2,3[&payload=N]   evaluates one delivery script,
//       answers null
//   shell://localhost/stream?channel=ID&count=N&size=S&raw=0|1
//       sends N messages to callback ID as the host would: inline below 8192 (JSON) or 1024
//       (raw) bytes, else parked and fetched by the page from /data?id=K; then the end message
//   shell://localhost/data?id=K                    answers parked message K once
//   shell://localhost/ping                         answers null: a bare call
//   ipc://localhost/ANYTHING                       answers null with the headers the host's
//       bridge answers with: a call shaped as the bridge's, without the host; for the path
//       /emit?event=NAME&ids=1,2,3 it first evaluates the delivery script, as /emit does
//   anything else: the file of that name in the assets folder
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kScheme = "shell";
constexpr const char* kDataFolder = "kelto-events-floor";

// The handlers hold this by address, so it must neither move nor die before the context is
// released. They run on the GTK main loop, one after another, so the map and the counter need no
// lock.
struct Floor {
    std::string assets;
    // Borrowed: the window owns the view. It is null until main has created the view, which is
    // after the schemes are registered but before a page can make a request.
    WebKitWebView* view = nullptr;
    // Each entry owns one reference to its bytes, which data takes over when it removes the entry.
    std::map<std::uint32_t, GBytes*> parked;
    std::uint32_t next_data_id = 0;
};

// Returns the first match as written, without percent-decoding; a missing name and an empty value
// both give an empty string. For "ids" in "?event=fan&ids=1,2" the first pair does not match,
// "event=fan&" is cut off, and the second pair yields "1,2".
std::string query_value(std::string_view uri, std::string_view name) {
    const auto query = uri.find('?');
    if (query == std::string_view::npos) {
        return {};
    }
    std::string_view rest = uri.substr(query + 1);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        const auto eq = pair.find('=');
        // A pair without "=" must be ruled out: npos + 1 wraps to 0, so the whole pair would be
        // returned as its own value.
        if (pair.substr(0, eq) == name && eq != std::string_view::npos) {
            return std::string(pair.substr(eq + 1));
        }
        if (amp == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(amp + 1);
    }
    return {};
}

// Reads leading digits and stops at the first other character, so "12px" gives 12. Empty text,
// text without leading digits and a value too large for 64 bits all leave 0.
std::uint64_t number(const std::string& text) {
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Starts the script and returns without waiting; with no callback, its result and errors are not
// reported here.
void evaluate(Floor& floor, const std::string& script) {
    webkit_web_view_evaluate_javascript(floor.view, script.data(),
                                        static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

void finish(WebKitURISchemeRequest* request, GBytes* bytes, const char* type) {
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(g_bytes_get_size(bytes)),
                                     type);
    g_object_unref(stream);
}

void finish_text(WebKitURISchemeRequest* request, std::string text, const char* type) {
    // WebKit reads the stream after this function has returned, so the text is moved to the heap
    // and deleted when the last reference to the bytes goes.
    auto* copy = new std::string(std::move(text));
    GBytes* bytes = g_bytes_new_with_free_func(
        copy->data(), copy->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
        copy);
    finish(request, bytes, type);
    g_bytes_unref(bytes);
}

std::string delivery_script(std::string_view uri);

// The script is handed to the view before the request is answered, and the answer does not wait
// for it to run.
void emit(Floor& floor, WebKitURISchemeRequest* request, std::string_view uri) {
    evaluate(floor, delivery_script(uri));
    finish_text(request, "null", "application/json");
}

// The whole loop runs inside one main loop callback, so the page's fetches for parked bodies are
// answered only after it returns. All large bodies of a stream are therefore in memory at once:
// count=10 with size=1048576 parks 10 MiB.
void stream(Floor& floor, WebKitURISchemeRequest* request, std::string_view uri) {
    const std::string channel = query_value(uri, "channel");
    const auto count = number(query_value(uri, "count"));
    const auto size = number(query_value(uri, "size"));
    const bool raw = query_value(uri, "raw") == "1";
    // The call is left open here and closed by the tail. For channel 7, size 4 and index 0 the
    // pieces join to runCallback(7, { message: "xx", index: 0 }).
    const std::string call = "window.__SHELL_INTERNALS__.runCallback(" + channel + ", ";
    for (std::uint64_t index = 0; index < count; ++index) {
        const std::string tail = ", index: " + std::to_string(index) + " })";
        // Both limits are exclusive: a JSON size of 8191 goes inline and 8192 is parked; for raw
        // messages the change is between 1023 and 1024.
        if (!raw && size < 8192) {
            // The size counts the JSON text including its two quotes, so size 16 sends 14 letters.
            evaluate(floor, call + "{ message: \"" + std::string(size - 2, 'x') + "\"" + tail);
        } else if (raw && size < 1024) {
            std::string bytes;
            for (std::uint64_t i = 0; i < size; ++i) {
                // Every byte of a message carries the message's index modulo 256: message 300 with
                // size 3 is written as 44,44,44.
                bytes += (i ? "," : "") + std::to_string(index % 256);
            }
            evaluate(floor, call + "{ message: new Uint8Array([" + bytes + "]).buffer" + tail);
        } else {
            const std::uint32_t id = floor.next_data_id++;
            // The cast keeps the low byte of the index, the same fill as the inline raw form. The
            // vector lives on the heap because the parked bytes point into it; the free function
            // deletes it with the last reference.
            auto* body = new std::vector<std::uint8_t>(size, static_cast<std::uint8_t>(index));
            floor.parked[id] = g_bytes_new_with_free_func(
                body->data(), body->size(),
                [](gpointer data) { delete static_cast<std::vector<std::uint8_t>*>(data); }, body);
            // Fetches may finish in a different order than they were started, so the index travels
            // in the callback's argument with each body.
            evaluate(floor, "fetch('shell://localhost/data?id=" + std::to_string(id) +
                                "').then((r) => r.arrayBuffer()).then((response) => " + call +
                                "{ message: response" + tail +
                                ").catch((error) => console.error(error))");
        }
    }
    // Its index is one past the last message: after 3 messages, numbered 0 to 2, the end carries
    // 3. A count of 0 sends this message alone.
    evaluate(floor, call + "{ end: true, index: " + std::to_string(count) + " })");
    finish_text(request, "null", "application/json");
}

void data(Floor& floor, WebKitURISchemeRequest* request, std::string_view uri) {
    auto found = floor.parked.find(static_cast<std::uint32_t>(number(query_value(uri, "id"))));
    if (found == floor.parked.end()) {
        GError* error = g_error_new_literal(G_FILE_ERROR, G_FILE_ERROR_NOENT, "data not found");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    // The map's reference passes to this local before the entry is erased. It is released after
    // finish, whose stream holds its own, so the memory goes once WebKit has read it; a second
    // fetch of the same id gets the error above.
    GBytes* bytes = found->second;
    floor.parked.erase(found);
    finish(request, bytes, "application/octet-stream");
    g_bytes_unref(bytes);
}

void answer_request(WebKitURISchemeRequest* request, gpointer data_pointer) {
    auto& floor = *static_cast<Floor*>(data_pointer);
    const std::string_view path = webkit_uri_scheme_request_get_path(request);
    // The path comes without the query, so the handlers that take parameters get the full URI.
    // Both views borrow from the request and are used only during this call.
    const std::string_view uri = webkit_uri_scheme_request_get_uri(request);
    if (path == "/emit") {
        return emit(floor, request, uri);
    }
    if (path == "/stream") {
        return stream(floor, request, uri);
    }
    if (path == "/data") {
        return data(floor, request, uri);
    }
    if (path == "/ping") {
        return finish_text(request, "null", "application/json");
    }
    gchar* contents = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    const std::string file = floor.assets + "/" + std::string(path);
    // A path with two dots stops the test before the read, so error is still null and is made
    // below; a failed read brings its own.
    if (path.find("..") != std::string_view::npos ||
        !g_file_get_contents(file.c_str(), &contents, &length, &error)) {
        if (error == nullptr) {
            error = g_error_new_literal(G_FILE_ERROR, G_FILE_ERROR_NOENT, "not found");
        }
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    GInputStream* input =
        g_memory_input_stream_new_from_data(contents, static_cast<gssize>(length), g_free);
    webkit_uri_scheme_request_finish(request, input, static_cast<gint64>(length),
                                     path.ends_with(".html") ? "text/html" : "text/plain");
    g_object_unref(input);
}

// The check for the function makes the script do nothing on a page that has not defined it. For
// event=fan&ids=1,2 the call gets {event: 'fan', payload: null} and [1,2]. Values are pasted as
// they stand, so payload must be a JavaScript expression and ids a comma-separated list.
std::string delivery_script(std::string_view uri) {
    std::string script =
        "if (typeof window['__internal_unstable_listeners_function_id__'] === 'function') { "
        "window['__internal_unstable_listeners_function_id__']({event: '";
    script += query_value(uri, "event");
    // A payload given as a number makes each emission's text new, as a changing payload does.
    const std::string payload = query_value(uri, "payload");
    script += "', payload: ";
    script += payload.empty() ? "null" : payload;
    script += "}, [";
    script += query_value(uri, "ids");
    script += "]) }";
    return script;
}

// The bridge's answer to a call: its JSON with the headers the host sends.
void answer_bridge_request(WebKitURISchemeRequest* request, gpointer data_pointer) {
    if (std::string_view(webkit_uri_scheme_request_get_path(request)) == "/emit") {
        evaluate(*static_cast<Floor*>(data_pointer),
                 delivery_script(webkit_uri_scheme_request_get_uri(request)));
    }
    // Static because the stream neither copies nor frees this memory and may be read after the
    // function returns. The length 4 leaves out the terminating zero.
    static constexpr char kNull[] = "null";
    GInputStream* stream = g_memory_input_stream_new_from_data(kNull, 4, nullptr);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, 4);
    g_object_unref(stream);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "access-control-allow-origin", "*");
    // Cross-origin scripts can read just a few standard response headers; without this line
    // Shell-Response would be hidden from the page.
    soup_message_headers_append(headers, "access-control-expose-headers", "Shell-Response");
    soup_message_headers_append(headers, "Shell-Response", "ok");
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_response_set_content_type(response, "application/json");
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
}

}  // namespace

int main(int argc, char** argv) {
    // Declared in main itself so that it outlives the main loop and the context, whose handlers
    // point to it.
    Floor floor;
    floor.assets = ".";
    std::string url = "shell://localhost/bench.html";
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "kelto_events_floor: %s needs a value\n", argv[i]);
            return 2;
        }
        const char* value = argv[++i];
        if (option == "--url") {
            url = value;
        } else if (option == "--assets") {
            floor.assets = value;
        } else if (option != "--label") {
            // The value has already been stepped onto, so the option's name is at the previous
            // index.
            std::fprintf(stderr, "kelto_events_floor: unknown option %s\n", argv[i - 1]);
            return 2;
        }
    }

    gtk_init(nullptr, nullptr);
    gchar* data_dir = g_build_filename(g_get_user_data_dir(), kDataFolder, nullptr);
    gchar* cache_dir = g_build_filename(g_get_user_cache_dir(), kDataFolder, nullptr);
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data_dir, "base-cache-directory", cache_dir, nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    g_free(cache_dir);
    g_free(data_dir);
    // Registered on the context before the view is made from it, so the first page load already
    // finds its handler.
    webkit_web_context_register_uri_scheme(context, kScheme, answer_request, &floor, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
    webkit_web_context_register_uri_scheme(context, "ipc", answer_bridge_request, &floor, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(security, "ipc");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "ipc");

    WebKitSettings* settings = webkit_settings_new();
    // Page errors show on standard output, where a failing run can be read.
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
    GtkWidget* view = GTK_WIDGET(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, nullptr));
    g_object_unref(settings);
    // Must come before the load below: a request to emit or stream evaluates scripts in this view.
    floor.view = WEBKIT_WEB_VIEW(view);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Kelto events floor");
    gtk_window_set_default_size(GTK_WINDOW(window), 460, 780);
    gtk_container_add(GTK_CONTAINER(window), view);
    // Closing the window ends gtk_main, after which the context is released while floor still
    // exists.
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(floor.view, url.c_str());
    gtk_widget_show_all(window);
    gtk_main();
    g_object_unref(context);
    return 0;
}
