#include "platform/gtk/gtk_scheme_request.hpp"

#include <libsoup/soup.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/gtk/callback_data.hpp"
#include "platform/gtk/gtk_webview.hpp"
#include "platform/gtk/main_thread_ref.hpp"
#include "runtime/allocator.hpp"
#include "runtime/ascii.hpp"
#include "runtime/fatal.hpp"
#include "runtime/main_thread.hpp"

namespace kelto::platform::gtk {
namespace {

// The engine announces no length for a page's request body, and most bridge bodies are small:
// the first piece is one page, zero-filled cheaply, and it doubles from there.
constexpr std::size_t kFirstBodyChunk = 4096;
// How much of a body one main-loop turn reads.
constexpr std::size_t kBodyPiece = std::size_t{1024} * 1024;

bool is_content_type(std::string_view name) {
    return runtime::equals_ignoring_case(name, "content-type");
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

SchemeRequest::BodyRead body_too_large(std::size_t limit) {
    return std::unexpected(SchemeRequest::body_limit_fault(limit));
}

std::string read_fault(const GError* error) {
    return std::string("cannot read the request body: ") +
           (error != nullptr ? error->message : "read failed");
}

// One body being read: the stream, the buffer it fills and who is told at the end.
struct BodyReader {
    BodyReader(MainThreadRef<GInputStream> body_stream, std::size_t body_limit,
               std::function<void(SchemeRequest::BodyRead)> on_done)
        : stream(std::move(body_stream)), limit(body_limit), done(std::move(on_done)) {}
    ~BodyReader() { runtime::note_body_size(std::max(filled, body.capacity())); }
    BodyReader(const BodyReader&) = delete;
    BodyReader& operator=(const BodyReader&) = delete;

    // Where the next piece goes; empty when the body has passed the limit, which refuses it.
    std::span<std::uint8_t> room() {
        if (filled == body.size()) {
            if (body.size() > limit) {
                done(body_too_large(limit));
                return {};
            }
            // One byte past the limit tells an over-long body from one of exactly the limit.
            const std::size_t cap = limit == SIZE_MAX ? SIZE_MAX : limit + 1;
            body.resize(std::min(std::max(body.size() * 2, kFirstBodyChunk), cap));
        }
        return std::span(body).subspan(filled, std::min(body.size() - filled, kBodyPiece));
    }
    bool take(std::size_t read) {
        filled += read;
        return true;
    }
    void end() {
        if (filled > limit) {
            done(body_too_large(limit));
            return;
        }
        body.resize(filled);
        done(std::move(body));
    }
    void fail(const GError* error) { done(std::unexpected(read_fault(error))); }

    MainThreadRef<GInputStream> stream;
    std::vector<std::uint8_t> body;
    std::size_t filled = 0;
    std::size_t limit;
    std::function<void(SchemeRequest::BodyRead)> done;
};

// One body being looked at piece by piece: one buffer, reused for every piece.
struct BodyScanner {
    BodyScanner(MainThreadRef<GInputStream> body_stream, std::size_t body_limit,
                std::size_t buffer_size, SchemeRequest::PieceSink piece_sink,
                std::function<void(SchemeRequest::BodyScan)> on_done)
        : stream(std::move(body_stream)),
          buffer(buffer_size),
          limit(body_limit),
          on_piece(std::move(piece_sink)),
          done(std::move(on_done)) {}
    ~BodyScanner() { runtime::note_body_size(buffer.size()); }
    BodyScanner(const BodyScanner&) = delete;
    BodyScanner& operator=(const BodyScanner&) = delete;

    std::span<std::uint8_t> room() { return buffer; }
    // Hands a piece that arrived to the sink; false when the body has passed the limit, which
    // ends the scan.
    bool take(std::size_t read) {
        seen += read;
        if (seen > limit) {
            done(std::unexpected(SchemeRequest::body_limit_fault(limit)));
            return false;
        }
        on_piece(std::span(buffer.data(), read));
        // A body that fills the buffer is a large one: the buffer doubles up to a piece.
        if (read == buffer.size() && buffer.size() < kBodyPiece) {
            buffer.resize(std::min(buffer.size() * 2, kBodyPiece));
        }
        return true;
    }
    void end() { done({}); }
    void fail(const GError* error) { done(std::unexpected(read_fault(error))); }

    MainThreadRef<GInputStream> stream;
    std::vector<std::uint8_t> buffer;
    std::size_t seen = 0;
    std::size_t limit;
    SchemeRequest::PieceSink on_piece;
    std::function<void(SchemeRequest::BodyScan)> done;
};

// The engine keeps a body in memory behind a pollable stream, which can be read without waiting
// for a turn of the main loop; null for a stream that cannot.
GPollableInputStream* pollable_body(GInputStream* stream) {
    return G_IS_POLLABLE_INPUT_STREAM(stream) &&
                   g_pollable_input_stream_can_poll(G_POLLABLE_INPUT_STREAM(stream))
               ? G_POLLABLE_INPUT_STREAM(stream)
               : nullptr;
}

template <typename Body>
void on_body_piece(GObject* source, GAsyncResult* result, gpointer data);

// Reads a body (a BodyReader or a BodyScanner) on: what the engine holds in memory is read at
// once, up to a piece per main-loop turn, so a small body costs no turn of the loop and a large
// one never holds the loop for long. Whatever is left goes through an asynchronous read, a piece
// a turn.
template <typename Body>
void read_next_piece(std::unique_ptr<Body> body) {
    if (GPollableInputStream* pollable = pollable_body(body->stream.get())) {
        std::size_t this_turn = 0;
        while (this_turn < kBodyPiece) {
            const std::span<std::uint8_t> room = body->room();
            if (room.empty()) {
                return;
            }
            g_autoptr(GError) error = nullptr;
            const gssize read = g_pollable_input_stream_read_nonblocking(
                pollable, room.data(), room.size(), nullptr, &error);
            if (read == 0) {
                body->end();
                return;
            }
            if (read < 0) {
                if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK)) {
                    body->fail(error);
                    return;
                }
                break;
            }
            if (!body->take(static_cast<std::size_t>(read))) {
                return;
            }
            this_turn += static_cast<std::size_t>(read);
        }
    }
    const std::span<std::uint8_t> room = body->room();
    if (room.empty()) {
        return;
    }
    GInputStream* stream = body->stream.get();
    g_input_stream_read_async(stream, room.data(), room.size(), G_PRIORITY_DEFAULT, nullptr,
                              on_body_piece<Body>, hand_over(std::move(body)));
}

template <typename Body>
void on_body_piece(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Body> body = take_back<Body>(data);
    g_autoptr(GError) error = nullptr;
    const gssize read = g_input_stream_read_finish(G_INPUT_STREAM(source), result, &error);
    if (read < 0) {
        body->fail(error);
        return;
    }
    if (read == 0) {
        body->end();
        return;
    }
    if (body->take(static_cast<std::size_t>(read))) {
        read_next_piece(std::move(body));
    }
}

// A request released without an answer (a dropped call), with the web view that asked.
struct Unanswered {
    explicit Unanswered(MainThreadRef<WebKitURISchemeRequest> engine_request, GWeakRef& asker)
        : request(std::move(engine_request)) {
        // Weak references may be read and set on any thread; the strong one taken here is
        // released on the main thread.
        g_weak_ref_init(&webview, nullptr);
        const auto view =
            MainThreadRef<GObject>::adopt(static_cast<GObject*>(g_weak_ref_get(&asker)));
        if (view) {
            g_weak_ref_set(&webview, view.get());
        }
    }
    ~Unanswered() { g_weak_ref_clear(&webview); }
    Unanswered(const Unanswered&) = delete;
    Unanswered& operator=(const Unanswered&) = delete;

    MainThreadRef<WebKitURISchemeRequest> request;
    GWeakRef webview;
};

// Main thread. The page's fetch rejects as after a network fault, so no answer reaches its
// callbacks, and the engine lets go of the request and its body now instead of at the next
// navigation. A request whose web view is gone has been stopped by the engine already.
gboolean finish_with_error(gpointer data) {
    const std::unique_ptr<Unanswered> unanswered = take_back<Unanswered>(data);
    g_autoptr(GObject) view = static_cast<GObject*>(g_weak_ref_get(&unanswered->webview));
    if (view != nullptr) {
        g_autoptr(GError) error =
            g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CANCELLED, "request not answered");
        webkit_uri_scheme_request_finish_error(unanswered->request.get(), error);
    }
    return G_SOURCE_REMOVE;
}

void finish_unanswered(std::unique_ptr<Unanswered> unanswered) {
    if (runtime::is_process_main_thread()) {
        finish_with_error(hand_over(std::move(unanswered)));
        return;
    }
    // Once the main loop has ended the source never runs and the request is leaked on purpose,
    // as the process is ending.
    g_idle_add_full(G_PRIORITY_DEFAULT, finish_with_error, hand_over(std::move(unanswered)),
                    nullptr);
}

class GtkSchemeRequest final : public SchemeRequest {
  public:
    explicit GtkSchemeRequest(WebKitURISchemeRequest* request)
        : request_(MainThreadRef<WebKitURISchemeRequest>::ref(request)),
          url_(webkit_uri_scheme_request_get_uri(request)) {
        // A thread-safe weak reference: this wrapper may be released on a worker thread.
        g_weak_ref_init(&webview_, webkit_uri_scheme_request_get_web_view(request));
    }
    ~GtkSchemeRequest() override {
        if (!answered_) {
            finish_unanswered(std::make_unique<Unanswered>(std::move(request_), webview_));
        }
        g_weak_ref_clear(&webview_);
    }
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

    void read_body(std::size_t limit, std::function<void(BodyRead)> done) override {
        if (std::exchange(body_taken_, true)) {
            done(std::vector<std::uint8_t>{});
            return;
        }
        auto stream = MainThreadRef<GInputStream>::adopt(
            webkit_uri_scheme_request_get_http_body(request_.get()));
        if (!stream) {
            done(std::vector<std::uint8_t>{});
            return;
        }
        const auto announced = parse_length(header("Content-Length").value_or("").c_str());
        if (announced && *announced > limit) {
            done(body_too_large(limit));
            return;
        }
        auto reader = std::make_unique<BodyReader>(std::move(stream), limit, std::move(done));
        // With the length announced, one allocation of its size.
        reader->body.resize(announced ? *announced : std::min(kFirstBodyChunk, limit));
        read_next_piece(std::move(reader));
    }

    void scan_body(std::size_t limit, PieceSink on_piece,
                   std::function<void(BodyScan)> done) override {
        if (std::exchange(body_taken_, true)) {
            done({});
            return;
        }
        auto stream = MainThreadRef<GInputStream>::adopt(
            webkit_uri_scheme_request_get_http_body(request_.get()));
        if (!stream) {
            done({});
            return;
        }
        const auto announced = parse_length(header("Content-Length").value_or("").c_str());
        if (announced && *announced > limit) {
            done(std::unexpected(body_limit_fault(limit)));
            return;
        }
        // A short body needs no more than its own size, one byte more telling where it ends;
        // without a length, most bridge bodies fit the first chunk.
        const std::size_t buffer =
            announced ? std::min(*announced + 1, kBodyPiece) : kFirstBodyChunk;
        read_next_piece(std::make_unique<BodyScanner>(std::move(stream), limit, buffer,
                                                      std::move(on_piece), std::move(done)));
    }

    void respond(runtime::HttpResponse response) override {
        runtime::note_body_size(response.body.size());
        // The engine ignores an answer to a request it has cancelled itself; one for a web view
        // that is gone is dropped here.
        if (answered_) {
            return;
        }
        answered_ = true;
        g_autoptr(GObject) webview = static_cast<GObject*>(g_weak_ref_get(&webview_));
        if (webview == nullptr) {
            return;
        }

        const auto length = static_cast<gint64>(response.body.size());
        // The body is handed over, not copied: the engine frees it with the bytes.
        using Body = std::vector<std::uint8_t>;
        auto body = std::make_unique<Body>(std::move(response.body));
        const std::uint8_t* bytes_start = body->data();
        const std::size_t bytes_size = body->size();
        g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(
            bytes_start, bytes_size, destroy_data<Body>, hand_over(std::move(body)));
        g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
        g_autoptr(WebKitURISchemeResponse) answer = webkit_uri_scheme_response_new(stream, length);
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

void deliver_scheme_request(WebKitURISchemeRequest* request, gpointer) {
    GtkWebView* view = GtkWebView::from_engine(webkit_uri_scheme_request_get_web_view(request));
    if (view == nullptr) {
        // A web view that is not ours (or no longer ours) shares the context: it gets an error
        // rather than a request that never finishes.
        g_autoptr(GError) error =
            g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no handler for this web view");
        webkit_uri_scheme_request_finish_error(request, error);
        return;
    }
    runtime::call_or_die([&] {
        view->observer().on_scheme_request(webkit_uri_scheme_request_get_scheme(request),
                                           make_gtk_scheme_request(request));
    });
}

}  // namespace kelto::platform::gtk
