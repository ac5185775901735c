#pragma once
// Answers one request of the bridge scheme. Every answer lets a page of any origin read it,
// including the header that says which callback to run.
#include <memory>
#include <string_view>

#include <boost/json/value.hpp>

#include "host/core/invocation.hpp"
#include "host/lifecycle/event_loop.hpp"
#include "platform/scheme_request.hpp"

namespace kelto::host::bridge {

// Holds the engine's request until it is answered; a request let go unanswered ends the page's
// fetch with an error.
class SchemeResponder {
  public:
    SchemeResponder(std::shared_ptr<platform::SchemeRequest> request, TaskPoster main_thread)
        : request_(std::move(request)), main_thread_(std::move(main_thread)) {}

    platform::SchemeRequest& request() const { return *request_; }
    // Where the request's work comes back to, to be answered.
    const TaskPoster& main_thread() const { return main_thread_; }

    // Main thread, as is every answer but the command's.
    void answer_preflight() const;
    void answer_method_not_allowed() const;
    // A request that cannot become a call: status 500 with the text.
    void answer_fault(std::string_view text) const;
    // A call judged not to run: its error callback gets the value.
    void answer_refusal(boost::json::value error) const;

    // What the command answers through, from any thread; the answer goes out on the main thread.
    // Status 200: the outcome decides the body, its type and which callback the page runs.
    std::shared_ptr<Responder> command_responder() const;

  private:
    std::shared_ptr<platform::SchemeRequest> request_;
    TaskPoster main_thread_;
};

}  // namespace kelto::host::bridge
