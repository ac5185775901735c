#pragma once
// Connects the local content scheme to a web view. Small answers are given at once on the main
// thread, where the request arrives: a worker round trip would cost more than the answer itself.
// Answers that read more go to the worker pool and are handed back on the main thread.
#include <cstddef>
#include <memory>
#include <string>

#include "host/core/asset_source.hpp"
#include "host/core/config.hpp"
#include "host/lifecycle/event_loop.hpp"
#include "host/scheme/scheme_endpoint.hpp"
#include "platform/scheme_request.hpp"

namespace kelto::host::scheme {

// Entries up to this size are read on the main thread.
inline constexpr std::size_t kAnswerAtOnceLimit = std::size_t{256} * 1024;

// Main thread. Only the request's URL is read: method, headers and body never change the answer.
void dispatch_local_scheme_request(std::shared_ptr<platform::SchemeRequest> request,
                                   const std::string& webview_origin,
                                   const std::shared_ptr<const AssetSource>& assets,
                                   const SecurityConfig& security, const TaskPoster& main_thread);

// The local scheme of every web view, answered from the application's assets.
class LocalSchemeEndpoint final : public SchemeEndpoint {
  public:
    // `security` outlives the endpoint.
    LocalSchemeEndpoint(std::shared_ptr<const AssetSource> assets, const SecurityConfig& security,
                        TaskPoster main_thread)
        : assets_(std::move(assets)), security_(security), main_thread_(std::move(main_thread)) {}

    void answer_scheme_request(std::string_view /*webview_label*/,
                               const std::string& webview_origin,
                               std::shared_ptr<platform::SchemeRequest> request) override {
        dispatch_local_scheme_request(std::move(request), webview_origin, assets_, security_,
                                      main_thread_);
    }

  private:
    std::shared_ptr<const AssetSource> assets_;
    const SecurityConfig& security_;
    TaskPoster main_thread_;
};

}  // namespace kelto::host::scheme
