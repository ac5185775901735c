#include "host/bridge/bridge_transports.hpp"

#include <cstdint>

#include "host/bridge/callback_script.hpp"
#include "host/bridge/post_message_parser.hpp"
#include "host/bridge/scheme_request_parser.hpp"
#include "host/bridge/scheme_responses.hpp"
#include "runtime/main_thread.hpp"

namespace kelto::host::bridge {
namespace {

// The request's path as sent: still percent-encoded, without query or fragment.
std::string_view path_of(std::string_view url) {
    const auto scheme_end = url.find("://");
    if (scheme_end != std::string_view::npos) {
        url.remove_prefix(scheme_end + 3);
        const auto path_start = url.find_first_of("/?#");
        url.remove_prefix(path_start == std::string_view::npos ? url.size() : path_start);
    }
    return url.substr(0, url.find_first_of("?#"));
}

// No cap of our own: the protocol carries bodies of any size, and the engine has already
// received the whole body into memory before the handler runs, so reading it costs at most one
// more copy of what the page has sent.
constexpr std::size_t kUnlimitedBody = SIZE_MAX;

// The engine is answered on the main thread only; an answer made there goes out at once.
void run_on_main_thread(TaskPoster& main_thread, std::function<void()> task) {
    if (runtime::is_process_main_thread()) {
        task();
    } else {
        main_thread.post(std::move(task));
    }
}

}  // namespace

void handle_scheme_request(std::shared_ptr<platform::SchemeRequest> request,
                           const std::optional<Caller>& caller, BridgeDispatcher& dispatcher,
                           TaskPoster main_thread) {
    const std::string method = request->method();
    if (method == "OPTIONS") {
        request->respond(preflight_response());
        return;
    }
    if (method != "POST") {
        request->respond(method_not_allowed_response());
        return;
    }
    if (!caller) {
        request->respond(request_fault_response("failed to acquire webview reference"));
        return;
    }
    // The headers are copied once: the call carries them to its command, which may run on a
    // worker thread, where the engine's request must not be touched. The body is read only
    // once every header has passed, straight into the call's buffer.
    auto parsed = parse_scheme_request(path_of(request->url()), request->headers(),
                                       [&] { return request->read_body(kUnlimitedBody); });
    if (!parsed) {
        request->respond(request_fault_response(parsed.error()));
        return;
    }
    auto responder =
        std::make_shared<Responder>([request, main_thread](InvocationOutcome outcome) mutable {
            auto response =
                std::make_shared<runtime::HttpResponse>(outcome_response(std::move(outcome)));
            run_on_main_thread(main_thread,
                               [request, response] { request->respond(std::move(*response)); });
        });
    dispatcher.dispatch(std::move(*parsed), *caller, std::move(responder));
}

void handle_posted_message(std::string_view text, const std::string& frame_url,
                           const std::optional<Caller>& caller, BridgeDispatcher& dispatcher,
                           ScriptRunner run_script, TaskPoster main_thread) {
    if (!caller) {
        return;
    }
    auto parsed = parse_post_message(text, frame_url);
    if (!parsed) {
        if (parsed.error().console_text) {
            run_script(caller->webview_label, console_error_script(*parsed.error().console_text));
        }
        return;
    }
    const auto callback = parsed->callback;
    const auto error = parsed->error;
    auto responder =
        std::make_shared<Responder>([label = caller->webview_label, callback, error, run_script,
                                     main_thread](InvocationOutcome outcome) mutable {
            // Large answers are encoded on whichever thread answered, not on the main thread.
            auto script =
                std::make_shared<std::string>(outcome_script(std::move(outcome), callback, error));
            run_on_main_thread(main_thread, [run_script, label, script] {
                run_script(label, std::move(*script));
            });
        });
    dispatcher.dispatch(std::move(*parsed), *caller, std::move(responder));
}

}  // namespace kelto::host::bridge
