#include "host/scheme/local_scheme_dispatch.hpp"

#include "host/scheme/answer_local_request.hpp"
#include "host/scheme/delivery_headers.hpp"
#include "runtime/task_pool.hpp"

#include <utility>

namespace kelto::host::scheme {

void dispatch_local_scheme_request(std::shared_ptr<platform::SchemeRequest> request,
                                   const std::string& webview_origin,
                                   const std::shared_ptr<const AssetSource>& assets,
                                   const SecurityConfig& security, const TaskPoster& main_thread) {
    if (auto response = answer_local_request_within(request->url(), webview_origin, *assets,
                                                    security, kAnswerAtOnceLimit)) {
        response->headers =
            engine_delivery_headers(std::move(response->headers), response->body.size());
        request->respond(std::move(*response));
        return;
    }
    runtime::spawn_task([request = std::move(request), origin = webview_origin, assets, security,
                         main_thread]() mutable {
        auto response = answer_local_request(request->url(), origin, *assets, security);
        response.headers =
            engine_delivery_headers(std::move(response.headers), response.body.size());
        // The engine may only be answered on the main thread. Once the loop has ended the answer
        // is dropped with the request, whose engine objects the platform then leaves alone.
        main_thread.post([request = std::move(request), response = std::move(response)]() mutable {
            request->respond(std::move(response));
        });
    });
}

}  // namespace kelto::host::scheme
