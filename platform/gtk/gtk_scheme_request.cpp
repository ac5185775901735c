#include "platform/gtk/gtk_scheme_request.hpp"

#include <libsoup/soup.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/gtk/main_thread_ref.hpp"
#include "runtime/ascii.hpp"

namespace kelto::platform::gtk {
namespace {

constexpr std::size_t kFirstBodyChunk = 64 * 1024;

bool is_content_type(const std::string& name) {
    return runtime::to_lower_ascii(name) == "content-type";
}

std::optional<std::size_t> parse_length(const char* text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    std::size_t value = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

void free_body(gpointer body) {
    delete static_cast<std::vector<std::uint8_t>*>(body);
}

class GtkSchemeRequest final : public SchemeRequest {
  public:
    explicit GtkSchemeRequest(WebKitURISchemeRequest* request)
        : request_(MainThreadRef<WebKitURISchemeRequest>::ref(request)),
          url_(webkit_uri_scheme_request_get_uri(request)) {
        // A thread-safe weak reference: this wrapper may be released on a worker thread.
        g_weak_ref_init(&webview_, webkit_uri_scheme_request_get_web_view(request));
    }
    ~GtkSchemeRequest() override { g_weak_ref_clear(&webview_); }
    GtkSchemeRequest(const GtkSchemeRequest&) = delete;
    GtkSchemeRequest& operator=(const GtkSchemeRequest&) = delete;

    std::string_view url() const override { return url_; }

    std::string method() const override {
        const char* method = webkit_uri_scheme_request_get_http_method(request_.get());
        return method != nullptr ? method : "GET";
    }

    runtime::HttpHeaders headers() const override {
        runtime::HttpHeaders result;
        if (SoupMessageHeaders* headers = engine_headers()) {
            soup_message_headers_foreach(
                headers,
                [](const char* name, const char* value, gpointer data) {
                    static_cast<runtime::HttpHeaders*>(data)->emplace_back(name, value);
                },
                &result);
        }
        return result;
    }

    std::optional<std::string> header(std::string_view name) const override {
        SoupMessageHeaders* headers = engine_headers();
        if (headers == nullptr) {
            return std::nullopt;
        }
        const char* value = soup_message_headers_get_list(headers, std::string(name).c_str());
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }

    std::expected<std::vector<std::uint8_t>, std::string> read_body(std::size_t limit) override {
        std::vector<std::uint8_t> body;
        if (std::exchange(body_taken_, true)) {
            return body;
        }
        auto stream = MainThreadRef<GInputStream>::adopt(
            webkit_uri_scheme_request_get_http_body(request_.get()));
        if (!stream) {
            return body;
        }
        // One byte past the limit tells an over-long body from one of exactly the limit.
        const std::size_t cap = limit == SIZE_MAX ? limit : limit + 1;
        const auto too_large = [limit] {
            return std::unexpected("request body larger than " + std::to_string(limit) + " bytes");
        };
        const auto announced = parse_length(header("Content-Length").value_or("").c_str());
        if (announced && *announced > limit) {
            return too_large();
        }
        // Read straight into the result; with the length announced, one allocation of its size.
        body.resize(announced ? *announced : std::min(kFirstBodyChunk, limit));
        std::size_t filled = 0;
        while (true) {
            if (filled == body.size()) {
                if (body.size() > limit) {
                    return too_large();
                }
                body.resize(std::min(std::max(body.size() * 2, kFirstBodyChunk), cap));
            }
            GError* error = nullptr;
            const gssize read = g_input_stream_read(stream.get(), body.data() + filled,
                                                    body.size() - filled, nullptr, &error);
            if (read < 0) {
                std::string message = error != nullptr ? error->message : "read failed";
                g_clear_error(&error);
                return std::unexpected("cannot read the request body: " + message);
            }
            if (read == 0) {
                break;
            }
            filled += static_cast<std::size_t>(read);
        }
        if (filled > limit) {
            return too_large();
        }
        body.resize(filled);
        return body;
    }

    void respond(runtime::HttpResponse response) override {
        // The engine ignores an answer to a request it has cancelled itself; one for a web view
        // that is gone is dropped here.
        if (answered_) {
            return;
        }
        answered_ = true;
        auto* webview = g_weak_ref_get(&webview_);
        if (webview == nullptr) {
            return;
        }
        g_object_unref(webview);

        const auto length = static_cast<gint64>(response.body.size());
        // The body is handed over, not copied: the engine frees it with the bytes.
        auto* body = new std::vector<std::uint8_t>(std::move(response.body));
        GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(), free_body, body);
        GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
        g_bytes_unref(bytes);
        WebKitURISchemeResponse* answer = webkit_uri_scheme_response_new(stream, length);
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
        webkit_uri_scheme_request_finish_with_response(request_.get(), answer);
        g_object_unref(answer);
    }

  private:
    SoupMessageHeaders* engine_headers() const {
        return webkit_uri_scheme_request_get_http_headers(request_.get());
    }

    MainThreadRef<WebKitURISchemeRequest> request_;
    // Owned by the engine's request, which outlives this view of it.
    std::string_view url_;
    GWeakRef webview_;
    bool body_taken_ = false;
    bool answered_ = false;
};

}  // namespace

std::shared_ptr<SchemeRequest> make_gtk_scheme_request(WebKitURISchemeRequest* request) {
    return std::make_shared<GtkSchemeRequest>(request);
}

}  // namespace kelto::platform::gtk
