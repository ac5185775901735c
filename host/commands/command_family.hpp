#pragma once
// A built-in command family ("window", "app", ...): its set-up, the commands it knows and its
// share of the run events.
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <boost/json/value.hpp>

#include "host/commands/payload_use.hpp"
#include "host/core/invocation.hpp"
#include "host/lifecycle/run_event.hpp"

namespace kelto::host {

class CommandFamily {
  public:
    virtual ~CommandFamily() = default;
    virtual std::string_view name() const = 0;
    // Runs once, with the family's settings entry (null when there is none). A built-in
    // family takes no settings, but accepts an empty object for them.
    virtual std::expected<void, std::string> setup(const boost::json::value& settings) {
        if (!settings.is_null() && !settings.is_object()) {
            return std::unexpected("settings must be an object");
        }
        return {};
    }
    virtual bool knows_command(std::string_view command) const = 0;
    // Asked for a command that `knows_command` admitted, before its payload is read.
    virtual PayloadUse payload_use(std::string_view /*command*/) const {
        return PayloadUse::arguments;
    }
    // The request headers the command reads (any case); a posted call's other headers are
    // checked but not kept. A built-in command reads none unless it says so.
    virtual std::span<const std::string_view> headers_read(std::string_view /*command*/) const {
        return {};
    }
    // Runs a command that `knows_command` admitted and answers through `call.responder`, now or
    // later from any thread. Families start slow work as a task and return at once.
    virtual void invoke(Invocation call) {
        call.responder->reject(
            boost::json::value("Command " + std::move(call.command) + " not found"));
    }
    // A script placed into every page on the family's behalf, if any.
    virtual std::optional<std::string> page_script() const { return std::nullopt; }
    virtual void on_run_event(const RunEvent& /*event*/) {}
};

}  // namespace kelto::host
