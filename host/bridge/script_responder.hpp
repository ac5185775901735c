#pragma once
// Answers a posted call by script in the page that posted it: the console hears why a message
// cannot become a call, and a command's outcome runs one of the call's two callbacks.
#include <cstdint>
#include <memory>
#include <string>

#include "host/bridge/bridge_pages.hpp"
#include "host/bridge/post_message_parser.hpp"
#include "host/core/invocation.hpp"
#include "host/lifecycle/event_loop.hpp"

namespace kelto::host::bridge {

// Scripts run on the main thread; they are dropped once the web view is gone.
class ScriptResponder {
  public:
    // `pages` outlives every call.
    ScriptResponder(BridgePages& pages, std::string webview_label, TaskPoster main_thread)
        : pages_(&pages),
          webview_label_(std::move(webview_label)),
          main_thread_(std::move(main_thread)) {}

    // Where the call's work comes back to, to be answered.
    const TaskPoster& main_thread() const { return main_thread_; }

    // Main thread. A fault without a console text is dropped without a word.
    void answer_fault(const PostMessageFault& fault) const;

    // What the command answers through, from any thread: `callback` gets a success's value,
    // `error` a failure's.
    std::shared_ptr<Responder> command_responder(std::uint32_t callback, std::uint32_t error) const;

  private:
    BridgePages* pages_;
    std::string webview_label_;
    TaskPoster main_thread_;
};

}  // namespace kelto::host::bridge
