#include "host/bridge/bridge_dispatch.hpp"

#include <cstdio>

#include "host/acl/command_families.hpp"
#include "host/acl/judge_call.hpp"
#include "host/bridge/invoke_key_check.hpp"

namespace kelto::host::bridge {
namespace {

// The registered families as judging sees them. Each question takes the store's lock on its
// own; the call itself runs outside it.
class StoreFamilies final : public acl::CommandFamilies {
  public:
    StoreFamilies(PluginStore& plugins, const ApplicationCommands* application)
        : plugins_(plugins), application_(application) {}

    bool has_family(std::string_view family) const override {
        return plugins_.with_family(family, [](CommandFamily&) {});
    }
    bool family_knows(std::string_view family, std::string_view command) const override {
        bool known = false;
        plugins_.with_family(family,
                             [&](CommandFamily& found) { known = found.knows_command(command); });
        return known;
    }
    bool application_knows(std::string_view command) const override {
        return application_ != nullptr && application_->knows_command(command);
    }

  private:
    PluginStore& plugins_;
    const ApplicationCommands* application_;
};

void write_to_stderr(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace

BridgeDispatcher::BridgeDispatcher(std::string invoke_key, acl::OriginClassifier classifier,
                                   const acl::ResolvedAccessList& access, PluginStore& plugins,
                                   ApplicationCommands* application, LineSink diagnostics)
    : invoke_key_(std::move(invoke_key)),
      classifier_(std::move(classifier)),
      access_(access),
      plugins_(plugins),
      application_(application),
      diagnostics_(diagnostics ? std::move(diagnostics) : LineSink(write_to_stderr)) {}

bool BridgeDispatcher::dispatch(InvocationRequest request, const Caller& caller,
                                std::shared_ptr<Responder> responder) {
    acl::Origin origin = classifier_.classify(request.origin);
    if (!invoke_key_matches(invoke_key_, request.invoke_key)) {
        // Neither key goes into the line, nor the page's command text, which could hold
        // anything, line breaks included.
        diagnostics_("the invoke key of a bridge call did not match; the call was dropped");
        return false;
    }
    if (observer_) {
        observer_(request.command);
    }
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
        responder->reject(boost::json::value(grants.error().message));
        return true;
    }
    const StoreFamilies families(plugins_, application_);
    auto route = acl::route_call(request.command, std::move(*grants), families);
    if (!route) {
        responder->reject(boost::json::value(route.error().message));
        return true;
    }
    Invocation call{.command = {},
                    .body = std::move(request.body),
                    .headers = std::move(request.headers),
                    .window_label = caller.window_label,
                    .webview_label = caller.webview_label,
                    .origin = std::move(origin),
                    .responder = std::move(responder)};
    if (const auto* plugin = std::get_if<acl::PluginTarget>(&route->target)) {
        call.command = plugin->command;
        auto responder_copy = call.responder;
        const bool found = plugins_.with_family(
            plugin->family, [&](CommandFamily& family) { family.invoke(std::move(call)); });
        if (!found) {
            // Gone since judging: answered as if it had never been there.
            responder_copy->reject(boost::json::value("plugin " + plugin->family + " not found"));
        }
        return true;
    }
    call.command = std::get<acl::ApplicationTarget>(route->target).command;
    application_->invoke(std::move(call));
    return true;
}

}  // namespace kelto::host::bridge
