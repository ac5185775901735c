#pragma once
// Connects the local content scheme to a web view: each request is answered on the worker pool
// and the answer handed back on the main thread.
#include <memory>
#include <string>

#include "host/app/asset_source.hpp"
#include "host/app/config.hpp"
#include "host/lifecycle/event_loop.hpp"
#include "platform/platform.hpp"

namespace kelto::host::scheme {

void dispatch_local_scheme_request(std::shared_ptr<platform::SchemeRequest> request,
                                   std::string webview_origin,
                                   std::shared_ptr<const AssetSource> assets,
                                   const SecurityConfig& security, TaskPoster main_thread);

}  // namespace kelto::host::scheme
