#pragma once
// A web view without an engine: it records the scripts the host evaluated and holds their result
// callbacks for the test to call.
#include <string>
#include <string_view>
#include <vector>

#include "platform/web_view.hpp"

namespace kelto::test {

class FakeWebView final : public platform::WebView {
  public:
    explicit FakeWebView(std::string url) : url_(std::move(url)) {}
    // The result callbacks wait in `results` for the test to call them.
    void evaluate_script(std::string_view script, platform::ScriptResultCallback on_done) override {
        evaluated.emplace_back(script);
        results.push_back(std::move(on_done));
    }
    void load_url(std::string_view url) override { url_ = url; }
    std::string url() const override { return url_; }

    std::vector<std::string> evaluated;
    std::vector<platform::ScriptResultCallback> results;

  private:
    std::string url_;
};

}  // namespace kelto::test
