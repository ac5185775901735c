#pragma once
#include <webkit2/webkit2.h>

#include <memory>

#include "platform/scheme_request.hpp"

namespace kelto::platform::gtk {

// Wraps an engine request: reads its parts only when asked, answers it at most once and only while
// the web view that asked still exists, and may be released on any thread (the engine request is
// then released on the main thread).
std::shared_ptr<SchemeRequest> make_gtk_scheme_request(WebKitURISchemeRequest* request);

// The engine's callback for every custom scheme an engine context answers: the request, wrapped,
// goes to the observer of the web view that made it. Main thread.
void deliver_scheme_request(WebKitURISchemeRequest* request, gpointer unused);

}  // namespace kelto::platform::gtk
