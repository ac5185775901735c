#pragma once
// The local scheme's answer to one request, as plain values.
#include <cstddef>
#include <optional>
#include <string_view>

#include "host/core/asset_source.hpp"
#include "host/core/config.hpp"
#include "runtime/http_message.hpp"

namespace kelto::host::scheme {

// Only the URL matters: method, request headers, body and ranges never change the answer, and the
// whole body always comes back. Query and fragment are ignored; a host other than "localhost"
// is answered as the root. A found asset gives 200 with the configured extra headers, then
// Access-Control-Allow-Origin, Content-Type and, with a policy, Content-Security-Policy; a missing
// one gives 500 with the error text as plain text.
//
// Pure and stateless, so it may run on any worker thread; `webview_origin` is the value
// `webview_origin()` gave when the requesting web view was created.
runtime::HttpResponse answer_local_request(std::string_view request_url,
                                           std::string_view webview_origin,
                                           const AssetSource& assets,
                                           const SecurityConfig& security);

// The same, unless the answer would read an entry of more than `read_limit` bytes: then nothing,
// and nothing has been read.
std::optional<runtime::HttpResponse> answer_local_request_within(std::string_view request_url,
                                                                 std::string_view webview_origin,
                                                                 const AssetSource& assets,
                                                                 const SecurityConfig& security,
                                                                 std::size_t read_limit);

}  // namespace kelto::host::scheme
