#pragma once
// What answers the requests of one custom scheme, for every web view it is registered on.
#include <memory>
#include <string>
#include <string_view>

#include "platform/scheme_request.hpp"

namespace kelto::host::scheme {

class SchemeEndpoint {
  public:
    virtual ~SchemeEndpoint() = default;
    // Main thread. The request came from the web view of that label; its origin is the one the
    // web view's first address gave it.
    virtual void answer_scheme_request(std::string_view webview_label,
                                       const std::string& webview_origin,
                                       std::shared_ptr<platform::SchemeRequest> request) = 0;
};

}  // namespace kelto::host::scheme
