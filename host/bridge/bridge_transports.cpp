#include "host/bridge/bridge_transports.hpp"

#include <cstdint>
#include <span>

#include "host/bridge/callback_script.hpp"
#include "host/bridge/json_body.hpp"
#include "host/bridge/post_message_parser.hpp"
#include "host/bridge/scheme_request_parser.hpp"
#include "host/bridge/scheme_responses.hpp"
#include "runtime/main_thread.hpp"
#include "runtime/task_pool.hpp"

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

// JSON bodies up to this size are parsed on the main thread, which takes well under a
// millisecond; larger ones on a worker, which costs a thread hop each way.
constexpr std::size_t kLargestBodyParsedInPlace = std::size_t{128} * 1024;

// The engine is answered on the main thread only; an answer made there goes out at once.
void run_on_main_thread(TaskPoster& main_thread, std::function<void()> task) {
    if (runtime::is_process_main_thread()) {
        task();
    } else {
        main_thread.post(std::move(task));
    }
}

// A call that passed judging, waiting for its body.
struct AdmittedCall {
    verdict::Admitted admitted;
    InvocationRequest request;
    Caller caller;
};

// Main thread: the call runs with its body, or the request is answered with the body's fault.
void run_with_body(std::expected<InvokeBody, std::string> body,
                   const std::shared_ptr<platform::SchemeRequest>& request, AdmittedCall& call,
                   BridgeDispatcher& dispatcher, TaskPoster main_thread) {
    if (!body) {
        request->respond(request_fault_response(body.error()));
        return;
    }
    call.request.body = std::move(*body);
    auto responder =
        std::make_shared<Responder>([request, main_thread](InvocationOutcome outcome) mutable {
            auto response =
                std::make_shared<runtime::HttpResponse>(outcome_response(std::move(outcome)));
            run_on_main_thread(main_thread,
                               [request, response] { request->respond(std::move(*response)); });
        });
    dispatcher.run(std::move(call.admitted), std::move(call.request), call.caller,
                   std::move(responder));
}

// Main thread: a body its command does not read is checked as it arrives, as far as the
// protocol's faults need, and none of it is kept.
void run_with_unread_body(std::shared_ptr<platform::SchemeRequest> request,
                          std::shared_ptr<AdmittedCall> call, BodyType body_type,
                          BridgeDispatcher& dispatcher, TaskPoster main_thread) {
    auto check = body_type == BodyType::json ? std::make_shared<JsonTextCheck>() : nullptr;
    auto empty = std::make_shared<bool>(true);
    auto& engine_request = *request;
    engine_request.scan_body(
        kBridgeBodyLimit,
        [check, empty](std::span<const std::uint8_t> piece) {
            *empty = *empty && piece.empty();
            if (check) {
                check->write(
                    std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size()));
            }
        },
        [request, call, check, empty, &dispatcher,
         main_thread = std::move(main_thread)](platform::SchemeRequest::BodyScan scanned) {
            if (!scanned) {
                request->respond(request_fault_response(scanned.error()));
                return;
            }
            std::expected<InvokeBody, std::string> body = InvokeBody(std::vector<std::uint8_t>{});
            if (check) {
                if (*empty) {
                    // As everywhere, the empty JSON body is the empty object.
                    check->write("{}");
                }
                auto checked = check->finish();
                body = checked ? std::expected<InvokeBody, std::string>(boost::json::value())
                               : std::unexpected(std::move(checked.error()));
            }
            run_with_body(std::move(body), request, *call, dispatcher, main_thread);
        });
}

// A posted call that passed judging, waiting for its options and payload.
struct AdmittedPost {
    verdict::Admitted admitted;
    Caller caller;
    std::shared_ptr<Responder> responder;
};

KeptHeaders kept_headers(const verdict::Admitted& admitted) {
    if (!admitted.headers_read) {
        return std::nullopt;
    }
    return std::span<const std::string_view>(*admitted.headers_read);
}

// A message head whose options and payload point into `text`, a copy the head owns.
struct OwnedPostHead {
    std::string text;
    PostedCallHead head;
};

OwnedPostHead own_post_head(PostedCallHead head, std::string_view message) {
    OwnedPostHead owned{.text = std::string(message), .head = std::move(head)};
    const auto rebase = [&](std::string_view& part) {
        if (!part.empty()) {
            part = std::string_view(owned.text)
                       .substr(static_cast<std::size_t>(part.data() - message.data()), part.size());
        }
    };
    rebase(owned.head.options);
    rebase(owned.head.payload);
    return owned;
}

void console_error(const PostMessageFault& fault, const std::string& webview_label,
                   const ScriptRunner& run_script) {
    if (fault.console_text) {
        run_script(webview_label, console_error_script(*fault.console_text));
    }
}

// Main thread: the call runs with its payload, or the page's console is told the fault.
void run_post(std::expected<InvocationRequest, PostMessageFault> request, AdmittedPost& call,
              BridgeDispatcher& dispatcher, const ScriptRunner& run_script) {
    if (!request) {
        console_error(request.error(), call.caller.webview_label, run_script);
        return;
    }
    dispatcher.run(std::move(call.admitted), std::move(*request), call.caller,
                   std::move(call.responder));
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
    // worker thread, where the engine's request must not be touched.
    auto head = parse_scheme_head(path_of(request->url()), request->headers());
    if (!head) {
        request->respond(request_fault_response(head.error()));
        return;
    }
    // Judged before the body is read: a dropped call releases the request unanswered, which
    // ends the engine's load with an error, and a refused one is answered at once.
    auto judged = dispatcher.judge(head->request, *caller);
    if (std::holds_alternative<verdict::Dropped>(judged)) {
        return;
    }
    if (auto* refused = std::get_if<verdict::Refused>(&judged)) {
        request->respond(outcome_response(outcome::Failure{std::move(refused->error)}));
        return;
    }
    auto call = std::make_shared<AdmittedCall>(
        AdmittedCall{.admitted = std::move(std::get<verdict::Admitted>(judged)),
                     .request = std::move(head->request),
                     .caller = *caller});
    const BodyType body_type = head->body_type;
    const JsonBodyForm form = json_body_form_for(call->admitted.route, call->admitted.payload);
    if (form == JsonBodyForm::checked_only) {
        run_with_unread_body(std::move(request), std::move(call), body_type, dispatcher,
                             std::move(main_thread));
        return;
    }
    auto& engine_request = *request;
    engine_request.read_body(kBridgeBodyLimit, [request = std::move(request), call, body_type, form,
                                                &dispatcher, main_thread = std::move(main_thread)](
                                                   platform::SchemeRequest::BodyRead body) {
        if (!body) {
            request->respond(request_fault_response(body.error()));
            return;
        }
        if (body_type != BodyType::json || body->size() <= kLargestBodyParsedInPlace) {
            run_with_body(decode_scheme_body(body_type, std::move(*body), form), request, *call,
                          dispatcher, main_thread);
            return;
        }
        auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(*body));
        runtime::spawn_task([request, call, bytes, form, &dispatcher, main_thread]() mutable {
            auto decoded = std::make_shared<std::expected<InvokeBody, std::string>>(
                decode_scheme_body(BodyType::json, std::move(*bytes), form));
            bytes.reset();
            main_thread.post([request, call, decoded, &dispatcher, main_thread] {
                run_with_body(std::move(*decoded), request, *call, dispatcher, main_thread);
            });
        });
    });
}

void handle_posted_message(std::string_view text, const std::string& frame_url,
                           const std::optional<Caller>& caller, BridgeDispatcher& dispatcher,
                           ScriptRunner run_script, TaskPoster main_thread,
                           std::size_t size_limit) {
    if (!caller) {
        return;
    }
    // The small members first; the options and the payload are read only for a call that runs.
    auto head = read_post_message_head(text, frame_url);
    if (!head) {
        console_error(head.error(), caller->webview_label, run_script);
        return;
    }
    const auto callback = head->request.callback;
    const auto error = head->request.error;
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
    auto judged = dispatcher.judge(head->request, *caller);
    if (std::holds_alternative<verdict::Dropped>(judged)) {
        return;
    }
    if (auto* refused = std::get_if<verdict::Refused>(&judged)) {
        responder->reject(std::move(refused->error));
        return;
    }
    // The engine holds the whole message already; the cap keeps what is made of it bounded.
    if (text.size() > size_limit) {
        responder->reject(
            boost::json::value(platform::SchemeRequest::body_limit_fault(size_limit)));
        return;
    }
    auto call = std::make_shared<AdmittedPost>(
        AdmittedPost{.admitted = std::move(std::get<verdict::Admitted>(judged)),
                     .caller = *caller,
                     .responder = std::move(responder)});
    const JsonBodyForm form = json_body_form_for(call->admitted.route, call->admitted.payload);
    // A payload that is only checked is checked in place: a copy for a worker would cost the
    // host as much again as the message itself.
    if (form == JsonBodyForm::checked_only ||
        head->payload.size() + head->options.size() <= kLargestBodyParsedInPlace) {
        run_post(read_post_message_rest(std::move(*head), form, kept_headers(call->admitted)),
                 *call, dispatcher, run_script);
        return;
    }
    // The message text belongs to the engine and lives only as long as this call: the worker
    // reads its own copy.
    auto copy = std::make_shared<OwnedPostHead>(own_post_head(std::move(*head), text));
    runtime::spawn_task([copy, call, form, &dispatcher, run_script = std::move(run_script),
                         main_thread = std::move(main_thread)]() mutable {
        auto request = std::make_shared<std::expected<InvocationRequest, PostMessageFault>>(
            read_post_message_rest(std::move(copy->head), form, kept_headers(call->admitted)));
        copy.reset();
        main_thread.post([request, call, &dispatcher, run_script] {
            run_post(std::move(*request), *call, dispatcher, run_script);
        });
    });
}

}  // namespace kelto::host::bridge
