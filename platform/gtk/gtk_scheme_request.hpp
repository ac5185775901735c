#pragma once
#include <webkit2/webkit2.h>

#include <memory>

#include "platform/scheme_request.hpp"

namespace kelto::platform::gtk {

// Wraps an engine request: reads its parts only when asked, answers it at most once and only while
// the web view that asked still exists, and may be released on any thread (the engine request is
// then released on the main thread).
std::shared_ptr<SchemeRequest> make_gtk_scheme_request(WebKitURISchemeRequest* request);

}  // namespace kelto::platform::gtk
