#pragma once
// What the bridge needs of the application's web views: who calls from one, and a way back into
// its page.
#include <optional>
#include <string>
#include <string_view>

#include "host/bridge/bridge_dispatch.hpp"

namespace kelto::host::bridge {

class BridgePages {
  public:
    virtual ~BridgePages() = default;
    // The caller behind the web view of this label; none once its window is gone, since a call
    // may arrive while it goes. Main thread.
    virtual std::optional<Caller> bridge_caller(std::string_view webview_label) = 0;
    // Hands `script` to the web view's page; false when the web view is gone or closing. Main
    // thread.
    virtual bool evaluate_in_webview(std::string_view label, std::string script) = 0;
};

}  // namespace kelto::host::bridge
