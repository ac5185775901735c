#pragma once
// Web views as events and channels see them: scripts handed over are recorded per label, and a
// label can be made to refuse them.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/events/script_targets.hpp"

namespace kelto::test {

class RecordingScriptTargets final : public host::ScriptTargets {
  public:
    std::vector<std::string> webview_labels() const override { return labels; }
    bool evaluate_in_webview(std::string_view label, std::string script) override {
        if (refusing.contains(std::string(label))) {
            return false;
        }
        scripts.emplace_back(label, std::move(script));
        return true;
    }

    std::vector<std::string> scripts_for(std::string_view label) const {
        std::vector<std::string> found;
        for (const auto& [to, script] : scripts) {
            if (to == label) {
                found.push_back(script);
            }
        }
        return found;
    }

    std::vector<std::string> labels;
    std::set<std::string> refusing;
    std::vector<std::pair<std::string, std::string>> scripts;
};

}  // namespace kelto::test
