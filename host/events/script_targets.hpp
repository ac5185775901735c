#pragma once
// What events and channels need of the web views: their labels and a way to hand a script over.
#include <string>
#include <string_view>
#include <vector>

namespace kelto::host {

class ScriptTargets {
  public:
    virtual ~ScriptTargets() = default;
    // The web views that exist now. Main thread.
    virtual std::vector<std::string> webview_labels() const = 0;
    // Hands `script` to the web view for evaluation in its page; false when there is no such web
    // view or it is closing. Main thread.
    virtual bool evaluate_in_webview(std::string_view label, std::string script) = 0;
};

}  // namespace kelto::host
