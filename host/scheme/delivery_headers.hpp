#pragma once
// The header set a local-scheme response hands to the web engine.
#include "runtime/http_message.hpp"

namespace kelto::host::scheme {

// Lower-case names; "content-type" (the response's first Content-Type, or
// "application/octet-stream" without a usable one) and "content-length" (the body's byte count)
// come first, then every other header in the response's order. The response's own
// Content-Length is replaced by the real one. A header whose value holds anything but tab, space
// and visible ASCII is left out rather than risking a malformed header in the engine.
runtime::HttpHeaders engine_delivery_headers(const runtime::HttpResponse& response);

}  // namespace kelto::host::scheme
