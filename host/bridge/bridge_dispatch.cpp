/*
 * Takes a bridge call from request to answer in two steps: judge decides from the origin, key and
 * command, and run hands an admitted call to a command family or to the application's handler. The
 * verdict carries the route, the origin and the payload needs from the first step to the second.
 * Both steps look the family up in the shared registry, because it may be gone by the time the
 * call runs. dispatch joins the two for a caller that already holds the whole request.
 */
#include "host/bridge/bridge_dispatch.hpp"

#include <cstdio>

#include "host/acl/command_families.hpp"
#include "host/acl/judge_call.hpp"
#include "host/bridge/invoke_key_check.hpp"

namespace kelto::host::bridge {
namespace {

// The registered families as judging sees them. Each question takes the registry's lock on its
// own; the call itself runs outside it.
class StoreFamilies final : public acl::CommandFamilies {
  public:
    StoreFamilies(CommandFamilyRegistry& registry, const ApplicationCommands* application)
        : registry_(registry), application_(application) {}

    // The empty callback is enough: with_family itself reports whether the family was found.
    bool has_family(std::string_view family) const override {
        return registry_.with_family(family, [](CommandFamily&) {});
    }
    // For an unregistered family the callback does not run, so the answer stays false.
    bool family_knows(std::string_view family, std::string_view command) const override {
        bool known = false;
        registry_.with_family(family,
                              [&](CommandFamily& found) { known = found.knows_command(command); });
        return known;
    }
    // Without an application handler no command is known, so a null pointer needs no special case
    // in routing.
    bool application_knows(std::string_view command) const override {
        return application_ != nullptr && application_->knows_command(command);
    }

  private:
    CommandFamilyRegistry& registry_;
    const ApplicationCommands* application_;
};

// A page can send wrong keys as fast as it likes; past the first lines, standard error gets a
// count per interval.
constexpr std::size_t kDroppedLinesInFull = 5;
constexpr std::chrono::seconds kDroppedLinesInterval{10};

void write_to_stderr(std::string_view line) {
    // A string_view need not end in a null character, so the length is passed as the precision,
    // which printf takes as an int.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace

BridgeDispatcher::BridgeDispatcher(std::string invoke_key, acl::OriginClassifier classifier,
                                   const acl::ResolvedAccessList& access,
                                   CommandFamilyRegistry& families,
                                   ApplicationCommands* application, LineSink diagnostics)
    : invoke_key_(std::move(invoke_key)),
      classifier_(std::move(classifier)),
      access_(access),
      families_(families),
      application_(application),
      dropped_lines_(kDroppedLinesInFull, kDroppedLinesInterval,
                     diagnostics ? std::move(diagnostics) : LineSink(write_to_stderr)) {}

// The key is checked before the observer and the access list, so a call with a wrong key is
// neither observed nor answered. Past that point, a failure in the access check or in routing
// becomes a Refused holding the message as a JSON string.
Verdict BridgeDispatcher::judge(const InvocationRequest& request, const Caller& caller) {
    acl::Origin origin = classifier_.classify(request.origin);
    if (!invoke_key_matches(invoke_key_, request.invoke_key)) {
        // Neither key goes into the line, nor the page's command text, which could hold
        // anything, line breaks included.
        dropped_lines_.write("the invoke key of a bridge call did not match; the call was dropped");
        return verdict::Dropped{};
    }
    if (observer_) {
        observer_(request.command);
    }
    // Declared outside the block so that access_mutex_ covers the access check alone; it is
    // released before routing asks the registry, which takes a lock of its own.
    std::expected<std::vector<acl::Grant>, acl::Refusal> grants;
    {
        std::lock_guard lock(access_mutex_);
        grants = acl::check_access(access_,
                                   acl::CallSite{.command = request.command,
                                                 .window_label = caller.window_label,
                                                 .webview_label = caller.webview_label},
                                   origin);
    }
    if (!grants) {
        return verdict::Refused{boost::json::value(grants.error().message)};
    }
    const StoreFamilies known(families_, application_);
    auto route = acl::route_call(request.command, std::move(*grants), known);
    if (!route) {
        return verdict::Refused{boost::json::value(route.error().message)};
    }
    // These defaults stand for the application's commands: the payload is read as arguments, and
    // an unset header list means all headers. An empty but set list would mean that none are read.
    PayloadUse payload = PayloadUse::arguments;
    std::optional<std::vector<std::string_view>> headers_read;
    if (const auto* target = std::get_if<acl::FamilyTarget>(&route->target)) {
        families_.with_family(target->family, [&](CommandFamily& family) {
            payload = family.payload_use(target->command);
            // Only the views are copied into the verdict, so the header names they point to must
            // stay valid after with_family returns.
            const auto names = family.headers_read(target->command);
            headers_read.emplace(names.begin(), names.end());
        });
    }
    return verdict::Admitted{.route = std::move(*route),
                             .origin = std::move(origin),
                             .payload = payload,
                             .headers_read = std::move(headers_read)};
}

void BridgeDispatcher::run(verdict::Admitted admitted, InvocationRequest request,
                           const Caller& caller, std::shared_ptr<Responder> responder) {
    // The body and headers are moved out of the request, while the labels are copied because the
    // caller is const.
    Invocation call{.command = {},
                    .body = std::move(request.body),
                    .headers = std::move(request.headers),
                    .window_label = caller.window_label,
                    .webview_label = caller.webview_label,
                    .origin = std::move(admitted.origin),
                    .responder = std::move(responder)};
    if (auto* target = std::get_if<acl::FamilyTarget>(&admitted.route.target)) {
        // Only the command is moved out of the target; its family name is still needed for the
        // lookup and for the message below, which for "menu" reads "plugin menu not found".
        call.command = std::move(target->command);
        auto responder_copy = call.responder;
        const bool found = families_.with_family(
            target->family, [&](CommandFamily& family) { family.invoke(std::move(call)); });
        if (!found) {
            // Gone since judging: answered as if it had never been there.
            responder_copy->reject(boost::json::value("plugin " + target->family + " not found"));
        }
        return;
    }
    // An application target needs a non-null handler, which is used here unchecked; StoreFamilies
    // reports no application command as known while the pointer is null.
    call.command = std::move(std::get<acl::ApplicationTarget>(admitted.route.target).command);
    application_->invoke(std::move(call));
}

// Returns false only for a dropped call, whose responder is left unanswered; a refused call counts
// as handled and returns true, as an admitted one does.
bool BridgeDispatcher::dispatch(InvocationRequest request, const Caller& caller,
                                std::shared_ptr<Responder> responder) {
    auto judged = judge(request, caller);
    if (std::holds_alternative<verdict::Dropped>(judged)) {
        return false;
    }
    if (auto* refused = std::get_if<verdict::Refused>(&judged)) {
        responder->reject(std::move(refused->error));
        return true;
    }
    run(std::move(std::get<verdict::Admitted>(judged)), std::move(request), caller,
        std::move(responder));
    return true;
}

}  // namespace kelto::host::bridge
