#include "host/events/event_family.hpp"

#include <boost/json/serialize.hpp>

#include "host/commands/command_arguments.hpp"
#include "host/events/event_name.hpp"
#include "runtime/try.hpp"

namespace kelto::host::events {
namespace {

template <typename T>
using Result = std::expected<T, std::string>;

// Checks the name rule here because the hub's listen and unlisten do not; a bad name is reported
// as a fault of the argument `event`.
Result<std::string> event_argument(const CommandArguments& args) {
    auto name = args.required_as("event", json_to_string);
    if (name && !is_valid_event_name(*name)) {
        return std::unexpected(args.fault("event", kInvalidEventNameCause));
    }
    return name;
}

Result<EventTarget> target_argument(const CommandArguments& args) {
    return args.required_as("target", parse_event_target);
}

// Serialised payload; "null" when there is none.
Result<std::string> payload_argument(const CommandArguments& args) {
    KELTO_TRY(const boost::json::value* const payload, args.optional("payload"));
    return payload == nullptr ? std::string("null") : boost::json::serialize(*payload);
}

Result<std::string> listen(EventHub& hub, const Invocation& call, const CommandArguments& args) {
    KELTO_TRY(const auto event, event_argument(args));
    KELTO_TRY(const auto target, target_argument(args));
    KELTO_TRY(const auto handler, args.required_as("handler", json_to_u32));
    KELTO_TRY(const auto id, hub.listen(call.webview_label, event, target, handler));
    return std::to_string(id);
}

Result<std::string> unlisten(EventHub& hub, const CommandArguments& args) {
    KELTO_TRY(const auto event, event_argument(args));
    KELTO_TRY(const auto id, args.required_as("eventId", json_to_u32));
    hub.unlisten(event, id);
    return "null";
}

Result<std::string> emit(EventHub& hub, const CommandArguments& args, bool with_target) {
    EventTarget target = EventTarget::any();
    if (with_target) {
        KELTO_TRY(target, target_argument(args));
    }
    KELTO_TRY(const auto event, event_argument(args));
    KELTO_TRY(const auto payload, payload_argument(args));
    auto sent = with_target ? hub.emit_to(target, event, payload) : hub.emit(event, payload);
    if (!sent) {
        return std::unexpected(sent.error());
    }
    return "null";
}

}  // namespace

void EventFamily::invoke(Invocation call) {
    // The closure holds `this`, so the family must outlive the tasks it has queued.
    on_main_thread_([this, call = std::move(call)] { run(call); });
}

void EventFamily::run(const Invocation& call) {
    const CommandArguments args(call);
    // Starts as the failure, so a command that matches no branch below is rejected with this text.
    Result<std::string> result = std::unexpected("Command " + call.command + " not found");
    if (call.command == "listen") {
        result = listen(hub_, call, args);
    } else if (call.command == "unlisten") {
        result = unlisten(hub_, args);
    } else if (call.command == "emit") {
        result = emit(hub_, args, false);
    } else if (call.command == "emit_to") {
        result = emit(hub_, args, true);
    }
    if (result) {
        call.responder->resolve_json(*std::move(result));
    } else {
        call.responder->reject(boost::json::value(result.error()));
    }
}

}  // namespace kelto::host::events
