#pragma once
// A window's web view: how it is made, what it tells the host, what the host may ask of it. Main
// thread only.
#include <array>
#include <compare>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/appearance.hpp"
#include "platform/throttling_policy.hpp"

namespace kelto::platform {

class SchemeRequest;

// Where a web view keeps cookies, storage and caches.
namespace data_store {
// The application's own persistent store.
struct Default {
    auto operator<=>(const Default&) const = default;
};
// Nothing survives the web view.
struct Ephemeral {
    auto operator<=>(const Ephemeral&) const = default;
};
// A persistent store of its own, apart from the default one.
struct Identified {
    std::array<std::uint8_t, 16> id{};
    auto operator<=>(const Identified&) const = default;
};
}  // namespace data_store
using DataStore = std::variant<data_store::Default, data_store::Ephemeral, data_store::Identified>;

struct WebViewSpec {
    std::string url;
    std::optional<std::string> user_agent;
    DataStore data_store = data_store::Default{};
    bool javascript_disabled = false;
    std::optional<Rgba> background_color;
    // How the page is slowed while its window is minimised or hidden; none: as the engine does
    // by default.
    std::optional<ThrottlingPolicy> throttling;
    std::optional<std::string> proxy_url;
    // Custom schemes answered by WebViewObserver::on_scheme_request.
    std::vector<std::string> schemes;
    // Run at document start, in the main frame only, in this order.
    std::vector<std::string> user_scripts;
    // Name of the host's message handler; none when empty. Only the main frame's page scripts
    // reach it: they post a text by dispatching at their document a CustomEvent of this type
    // with the text as its detail. Letters, digits and "_" only.
    std::string message_handler_name;
};

class WebViewObserver {
  public:
    virtual ~WebViewObserver() = default;
    virtual void on_scheme_request(std::string_view scheme,
                                   std::shared_ptr<SchemeRequest> request) = 0;
    // The first byte of a new document has arrived for the main frame.
    virtual void on_load_committed() = 0;
    // `text` is valid only during the call: it is the engine's own string, not copied.
    virtual void on_script_message(std::string_view text, std::string frame_url) = 0;
};

// How an evaluated script ended: nothing on success, the engine's message when it threw or could
// not run.
using ScriptResult = std::expected<void, std::string>;
using ScriptResultCallback = std::function<void(ScriptResult)>;

class WebView {
  public:
    virtual ~WebView() = default;
    // Runs now in the main frame's current document. `on_done`, when given, is called once on the
    // main thread when the script has finished, possibly after the window is gone.
    virtual void evaluate_script(std::string_view script, ScriptResultCallback on_done = {}) = 0;
    virtual void load_url(std::string_view url) = 0;
    virtual std::string url() const = 0;
};

}  // namespace kelto::platform
