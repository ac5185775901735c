#pragma once
// One call from a page as a command family sees it, and the one-shot answer it owes.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <boost/json/value.hpp>

#include "host/acl/origin.hpp"
#include "runtime/http_message.hpp"

namespace kelto::host {

// JSON the page sent, checked to be one whole JSON value but not made into one: the
// application's own commands read of it only what they need, and an echo answers it as it came.
struct JsonText {
    std::string text;
};

// What the page sent: JSON as a value (what command families get), JSON as checked text (what
// the application's own commands get), or raw bytes that never went through JSON.
using InvokeBody = std::variant<boost::json::value, std::vector<std::uint8_t>, JsonText>;

namespace outcome {
// Serialised JSON, sent to the page as is.
struct Json {
    std::string text;
};
struct Bytes {
    std::vector<std::uint8_t> bytes;
};
// Usually a JSON string with the message.
struct Failure {
    boost::json::value error;
};
}  // namespace outcome
using InvocationOutcome = std::variant<outcome::Json, outcome::Bytes, outcome::Failure>;

// Answers a call exactly once, from any thread; later answers are ignored. Transports give it the
// delivery; command families only answer.
class Responder {
  public:
    explicit Responder(std::function<void(InvocationOutcome)> deliver)
        : deliver_(std::move(deliver)) {}

    void respond(InvocationOutcome outcome) {
        if (answered_.exchange(true))
            return;
        auto deliver = std::move(deliver_);
        deliver(std::move(outcome));
    }
    void resolve_json(std::string text) { respond(outcome::Json{std::move(text)}); }
    void resolve_bytes(std::vector<std::uint8_t> bytes) {
        respond(outcome::Bytes{std::move(bytes)});
    }
    void reject(boost::json::value error) { respond(outcome::Failure{std::move(error)}); }
    bool answered() const { return answered_.load(); }

  private:
    std::atomic<bool> answered_{false};
    std::function<void(InvocationOutcome)> deliver_;
};

// A call that passed the invoke-key and access checks and was routed to a family.
struct Invocation {
    // The name after "|" for family commands; the full text for application commands.
    std::string command;
    InvokeBody body;
    runtime::HttpHeaders headers;
    std::string window_label;
    std::string webview_label;
    acl::Origin origin;
    std::shared_ptr<Responder> responder;
};

}  // namespace kelto::host
