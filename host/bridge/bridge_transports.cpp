#include "host/bridge/bridge_transports.hpp"

#include <cstdint>
#include <span>

#include "host/bridge/json_body.hpp"
#include "host/bridge/post_message_parser.hpp"
#include "host/bridge/scheme_request_parser.hpp"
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

// A call that passed judging, waiting for its body.
struct AdmittedCall {
    verdict::Admitted admitted;
    InvocationRequest request;
    Caller caller;
};

// Main thread: the call runs with its body, or the request is answered with the body's fault.
void run_with_body(std::expected<InvokeBody, std::string> body, const SchemeResponder& answer,
                   AdmittedCall& call, BridgeDispatcher& dispatcher) {
    if (!body) {
        answer.answer_fault(body.error());
        return;
    }
    call.request.body = std::move(*body);
    dispatcher.run(std::move(call.admitted), std::move(call.request), call.caller,
                   answer.command_responder());
}

// Main thread: a body its command does not read is checked as it arrives, as far as the
// protocol's faults need, and none of it is kept.
void run_with_unread_body(SchemeResponder answer, std::shared_ptr<AdmittedCall> call,
                          BodyType body_type, BridgeDispatcher& dispatcher) {
    auto check = body_type == BodyType::json ? std::make_shared<JsonTextCheck>() : nullptr;
    auto empty = std::make_shared<bool>(true);
    auto& engine_request = answer.request();
    engine_request.scan_body(
        kBridgeBodyLimit,
        [check, empty](std::span<const std::uint8_t> piece) {
            *empty = *empty && piece.empty();
            if (check) {
                check->write(
                    std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size()));
            }
        },
        [answer = std::move(answer), call = std::move(call), check, empty,
         &dispatcher](platform::SchemeRequest::BodyScan scanned) {
            if (!scanned) {
                answer.answer_fault(scanned.error());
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
            run_with_body(std::move(body), answer, *call, dispatcher);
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

// A message head whose options and payload are copies of its own: the worker reads them after
// the engine's text is gone, and the payload copy becomes the call's.
struct OwnedPostHead {
    std::string options;
    PostedCallHead head;
};

// Made in place: the views point into the copies, which must not move.
std::shared_ptr<OwnedPostHead> own_post_head(PostedCallHead head) {
    auto owned = std::make_shared<OwnedPostHead>();
    owned->options = std::string(head.options);
    owned->head = std::move(head);
    owned->head.options = owned->options;
    owned->head.owned_payload = std::make_shared<std::string>(owned->head.payload);
    owned->head.payload = *owned->head.owned_payload;
    return owned;
}

// Main thread: the call runs with its payload, or the page's console is told the fault.
void run_post(std::expected<InvocationRequest, PostMessageFault> request, AdmittedPost& call,
              const ScriptResponder& answer, BridgeDispatcher& dispatcher) {
    if (!request) {
        answer.answer_fault(request.error());
        return;
    }
    dispatcher.run(std::move(call.admitted), std::move(*request), call.caller,
                   std::move(call.responder));
}

}  // namespace

void route_scheme_request(SchemeResponder answer, const std::optional<Caller>& caller,
                          BridgeDispatcher& dispatcher) {
    auto& request = answer.request();
    const std::string method = request.method();
    if (method == "OPTIONS") {
        answer.answer_preflight();
        return;
    }
    if (method != "POST") {
        answer.answer_method_not_allowed();
        return;
    }
    if (!caller) {
        answer.answer_fault("failed to acquire webview reference");
        return;
    }
    // The headers are copied once: the call carries them to its command, which may run on a
    // worker thread, where the engine's request must not be touched.
    auto head = parse_scheme_head(path_of(request.url()), request.headers());
    if (!head) {
        answer.answer_fault(head.error());
        return;
    }
    // Judged before the body is read: a dropped call releases the request unanswered, which
    // ends the engine's load with an error, and a refused one is answered at once.
    auto judged = dispatcher.judge(head->request, *caller);
    if (std::holds_alternative<verdict::Dropped>(judged)) {
        return;
    }
    if (auto* refused = std::get_if<verdict::Refused>(&judged)) {
        answer.answer_refusal(std::move(refused->error));
        return;
    }
    auto call = std::make_shared<AdmittedCall>(
        AdmittedCall{.admitted = std::move(std::get<verdict::Admitted>(judged)),
                     .request = std::move(head->request),
                     .caller = *caller});
    const BodyType body_type = head->body_type;
    const JsonBodyForm form = json_body_form_for(call->admitted.route, call->admitted.payload);
    if (form == JsonBodyForm::checked_only) {
        run_with_unread_body(std::move(answer), std::move(call), body_type, dispatcher);
        return;
    }
    request.read_body(kBridgeBodyLimit, [answer = std::move(answer), call, body_type, form,
                                         &dispatcher](platform::SchemeRequest::BodyRead body) {
        if (!body) {
            answer.answer_fault(body.error());
            return;
        }
        if (body_type != BodyType::json || body->size() <= kLargestBodyParsedInPlace) {
            run_with_body(decode_scheme_body(body_type, std::move(*body), form), answer, *call,
                          dispatcher);
            return;
        }
        auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(*body));
        runtime::spawn_task([answer, call, bytes, form, &dispatcher]() mutable {
            auto decoded = std::make_shared<std::expected<InvokeBody, std::string>>(
                decode_scheme_body(BodyType::json, std::move(*bytes), form));
            bytes.reset();
            answer.main_thread().post([answer, call, decoded, &dispatcher] {
                run_with_body(std::move(*decoded), answer, *call, dispatcher);
            });
        });
    });
}

void route_posted_message(std::string_view text, const std::string& frame_url, const Caller& caller,
                          const ScriptResponder& answer, BridgeDispatcher& dispatcher,
                          std::size_t size_limit) {
    // The small members first; the options and the payload are read only for a call that runs.
    auto head = read_post_message_head(text, frame_url);
    if (!head) {
        answer.answer_fault(head.error());
        return;
    }
    auto responder = answer.command_responder(head->request.callback, head->request.error);
    auto judged = dispatcher.judge(head->request, caller);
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
                     .caller = caller,
                     .responder = std::move(responder)});
    const JsonBodyForm form = json_body_form_for(call->admitted.route, call->admitted.payload);
    // A payload that is only checked is checked in place: a copy for a worker would cost the
    // host as much again as the message itself.
    if (form == JsonBodyForm::checked_only ||
        head->payload.size() + head->options.size() <= kLargestBodyParsedInPlace) {
        run_post(read_post_message_rest(std::move(*head), form, kept_headers(call->admitted)),
                 *call, answer, dispatcher);
        return;
    }
    // The message text belongs to the engine and lives only as long as this call: the worker
    // reads its own copy.
    auto copy = own_post_head(std::move(*head));
    runtime::spawn_task([copy, call, form, answer, &dispatcher]() mutable {
        auto request = std::make_shared<std::expected<InvocationRequest, PostMessageFault>>(
            read_post_message_rest(std::move(copy->head), form, kept_headers(call->admitted)));
        copy.reset();
        answer.main_thread().post([request, call, answer, &dispatcher] {
            run_post(std::move(*request), *call, answer, dispatcher);
        });
    });
}

}  // namespace kelto::host::bridge
