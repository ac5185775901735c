#pragma once
// The header set a local-scheme response hands to the web engine.
#include <cstddef>

#include "runtime/http_message.hpp"

namespace kelto::host::scheme {

// Lower-case names; "content-type" (the first usable Content-Type, or "application/octet-stream"
// without one) and "content-length" (`body_size`) come first, then every other header in the
// given order. A given Content-Length is replaced by the real one. A header whose value holds
// anything but tab, space and visible ASCII is left out rather than risking a malformed header in
// the engine. The names are lowered and the values moved in place: nothing is copied.
runtime::HttpHeaders engine_delivery_headers(runtime::HttpHeaders headers, std::size_t body_size);

inline runtime::HttpHeaders engine_delivery_headers(const runtime::HttpResponse& response) {
    return engine_delivery_headers(response.headers, response.body.size());
}

}  // namespace kelto::host::scheme
