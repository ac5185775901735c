#pragma once
// The one path every bridge call takes, whichever transport brought it: origin, invoke key,
// access list, then the command family or the application's handler.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/acl/access_types.hpp"
#include "host/acl/judge_call.hpp"
#include "host/acl/origin.hpp"
#include "host/bridge/invocation_request.hpp"
#include "host/bridge/repeated_line_limiter.hpp"
#include "host/commands/application_commands.hpp"
#include "host/commands/command_family_registry.hpp"
#include "host/commands/payload_use.hpp"
#include "host/core/invocation.hpp"

namespace kelto::host::bridge {

struct Caller {
    std::string window_label;
    std::string webview_label;
};

// What judging decided from the call's origin, key and command alone, before its body is read.
namespace verdict {
// The key did not match: nothing is answered.
struct Dropped {};
// The error callback gets the value; the command never runs.
struct Refused {
    boost::json::value error;
};
// The call may run, at the route judging found.
struct Admitted {
    acl::Route route;
    acl::Origin origin;
    // What the command makes of its payload, and so how much of it is read.
    PayloadUse payload = PayloadUse::arguments;
    // The headers the command reads; all of them when not given (the application's commands).
    std::optional<std::vector<std::string_view>> headers_read;
};
}  // namespace verdict
using Verdict = std::variant<verdict::Dropped, verdict::Refused, verdict::Admitted>;

class BridgeDispatcher {
  public:
    using LineSink = std::function<void(std::string_view line)>;

    // `access`, `families` and `application` (which may be null) outlive the dispatcher. Lines
    // about dropped calls go to standard error unless `diagnostics` is given.
    BridgeDispatcher(std::string invoke_key, acl::OriginClassifier classifier,
                     const acl::ResolvedAccessList& access, CommandFamilyRegistry& families,
                     ApplicationCommands* application, LineSink diagnostics = {});

    // Judges a call from its origin, invoke key and command; the body and headers are not
    // read. A dropped call writes one line (after the first few, a count per interval).
    Verdict judge(const InvocationRequest& request, const Caller& caller);

    // Runs an admitted call with its body; answers through `responder` exactly once.
    void run(verdict::Admitted admitted, InvocationRequest request, const Caller& caller,
             std::shared_ptr<Responder> responder);

    // Installed before the first call; may be null.
    void set_application_commands(ApplicationCommands* application) { application_ = application; }
    // Told the command of every call whose key matched, before it is judged.
    void set_call_observer(LineSink observer) { observer_ = std::move(observer); }

  private:
    std::string invoke_key_;
    acl::OriginClassifier classifier_;
    const acl::ResolvedAccessList& access_;
    // Judgments read the access list one after another.
    std::mutex access_mutex_;
    CommandFamilyRegistry& families_;
    ApplicationCommands* application_;
    RepeatedLineLimiter dropped_lines_;
    LineSink observer_;
};

}  // namespace kelto::host::bridge
