#include "platform/gtk/gtk_scheme_request.hpp"

#include <libsoup/soup.h>

#include <string>

#include "runtime/ascii.hpp"

namespace kelto::platform::gtk {
namespace {

std::vector<std::uint8_t> read_body(WebKitURISchemeRequest* request) {
    std::vector<std::uint8_t> body;
    GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
    if (stream == nullptr) {
        return body;
    }
    std::uint8_t chunk[4096];
    while (true) {
        const gssize read = g_input_stream_read(stream, chunk, sizeof chunk, nullptr, nullptr);
        if (read <= 0) {
            break;
        }
        body.insert(body.end(), chunk, chunk + read);
    }
    g_object_unref(stream);
    return body;
}

bool is_content_type(const std::string& name) {
    return runtime::to_lower_ascii(name) == "content-type";
}

class GtkSchemeRequest final : public SchemeRequest {
  public:
    explicit GtkSchemeRequest(WebKitURISchemeRequest* request)
        : request_(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request))),
          webview_(webkit_uri_scheme_request_get_web_view(request)) {
        if (webview_ != nullptr) {
            g_object_add_weak_pointer(G_OBJECT(webview_), reinterpret_cast<gpointer*>(&webview_));
        }
        http_.url = webkit_uri_scheme_request_get_uri(request);
        if (const char* method = webkit_uri_scheme_request_get_http_method(request)) {
            http_.method = method;
        }
        if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
            soup_message_headers_foreach(
                headers,
                [](const char* name, const char* value, gpointer data) {
                    static_cast<runtime::HttpHeaders*>(data)->emplace_back(name, value);
                },
                &http_.headers);
        }
        http_.body = read_body(request);
    }

    ~GtkSchemeRequest() override {
        if (webview_ != nullptr) {
            g_object_remove_weak_pointer(G_OBJECT(webview_),
                                         reinterpret_cast<gpointer*>(&webview_));
        }
        g_object_unref(request_);
    }
    GtkSchemeRequest(const GtkSchemeRequest&) = delete;
    GtkSchemeRequest& operator=(const GtkSchemeRequest&) = delete;

    const runtime::HttpRequest& request() const override { return http_; }

    void respond(runtime::HttpResponse response) override {
        // The engine ignores an answer to a request it has cancelled itself; one for a web view
        // that is gone is dropped here.
        if (answered_ || webview_ == nullptr) {
            return;
        }
        answered_ = true;
        auto* bytes = g_bytes_new(response.body.data(), response.body.size());
        GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
        g_bytes_unref(bytes);
        WebKitURISchemeResponse* answer =
            webkit_uri_scheme_response_new(stream, static_cast<gint64>(response.body.size()));
        g_object_unref(stream);
        webkit_uri_scheme_response_set_status(answer, response.status, nullptr);

        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        for (const auto& [name, value] : response.headers) {
            if (is_content_type(name)) {
                webkit_uri_scheme_response_set_content_type(answer, value.c_str());
            }
            soup_message_headers_replace(headers, name.c_str(), value.c_str());
        }
        // Takes ownership of the headers.
        webkit_uri_scheme_response_set_http_headers(answer, headers);
        webkit_uri_scheme_request_finish_with_response(request_, answer);
        g_object_unref(answer);
    }

  private:
    WebKitURISchemeRequest* request_;
    WebKitWebView* webview_;
    runtime::HttpRequest http_;
    bool answered_ = false;
};

}  // namespace

std::shared_ptr<SchemeRequest> make_gtk_scheme_request(WebKitURISchemeRequest* request) {
    return std::make_shared<GtkSchemeRequest>(request);
}

}  // namespace kelto::platform::gtk
