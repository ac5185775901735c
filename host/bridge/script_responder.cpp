#include "host/bridge/script_responder.hpp"

#include "host/bridge/callback_script.hpp"

namespace kelto::host::bridge {

void ScriptResponder::answer_fault(const PostMessageFault& fault) const {
    if (fault.console_text) {
        pages_->evaluate_in_webview(webview_label_, console_error_script(*fault.console_text));
    }
}

std::shared_ptr<Responder> ScriptResponder::command_responder(std::uint32_t callback,
                                                              std::uint32_t error) const {
    return std::make_shared<Responder>([pages = pages_, label = webview_label_, callback, error,
                                        main_thread = main_thread_](InvocationOutcome outcome) {
        // Large answers are encoded on whichever thread answered, not on the main thread.
        main_thread.run_on_main_thread(
            [pages, label, script = outcome_script(std::move(outcome), callback, error)]() mutable {
                pages->evaluate_in_webview(label, std::move(script));
            });
    });
}

}  // namespace kelto::host::bridge
