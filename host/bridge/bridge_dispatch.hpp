#pragma once
// The one path every bridge call takes, whichever transport brought it: origin, invoke key,
// access list, then the command family or the application's handler.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "host/acl/access_types.hpp"
#include "host/acl/origin.hpp"
#include "host/bridge/invocation_request.hpp"
#include "host/plugins/application_commands.hpp"
#include "host/plugins/invocation.hpp"
#include "host/plugins/plugin_store.hpp"

namespace kelto::host::bridge {

struct Caller {
    std::string window_label;
    std::string webview_label;
};

class BridgeDispatcher {
  public:
    using LineSink = std::function<void(std::string_view line)>;

    // `access`, `plugins` and `application` (which may be null) outlive the dispatcher. Lines
    // about dropped calls go to standard error unless `diagnostics` is given.
    BridgeDispatcher(std::string invoke_key, acl::OriginClassifier classifier,
                     const acl::ResolvedAccessList& access, PluginStore& plugins,
                     ApplicationCommands* application, LineSink diagnostics = {});

    // Answers through `responder` exactly once, unless the invoke key does not match: then the
    // call is dropped, nothing is answered and one line is written. False for a dropped call.
    bool dispatch(InvocationRequest request, const Caller& caller,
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
    PluginStore& plugins_;
    ApplicationCommands* application_;
    LineSink diagnostics_;
    LineSink observer_;
};

}  // namespace kelto::host::bridge
