#pragma once
// Makes a call's JSON body into what its command reads: a value for a command family, the
// checked text for the application's own commands, which read only what they need of it, and
// nothing at all for a command that reads no payload.
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "host/acl/judge_call.hpp"
#include "host/commands/payload_use.hpp"
#include "host/core/invocation.hpp"

namespace kelto::host::bridge {

// `checked_only`: the text is checked as for the other forms and the call gets a null value.
enum class JsonBodyForm { value, checked_text, checked_only };

JsonBodyForm json_body_form_for(const acl::Route& route, PayloadUse use = PayloadUse::arguments);

// `text` must be one whole JSON value, within the parser's limits (nesting included); the
// parser's description of the fault otherwise. Checking the text builds nothing and allocates
// nothing beyond the copy that is kept.
std::expected<InvokeBody, std::string> decode_json_body(std::string_view text, JsonBodyForm form);
// The same for a text the caller hands over: kept as checked text, it is not copied again.
std::expected<InvokeBody, std::string> decode_owned_json_body(std::string text, JsonBodyForm form);

// The same check for a text that arrives in pieces, none of which it keeps: the verdict of
// `decode_json_body` on the pieces joined.
class JsonTextCheck {
  public:
    JsonTextCheck();
    ~JsonTextCheck();
    JsonTextCheck(const JsonTextCheck&) = delete;
    JsonTextCheck& operator=(const JsonTextCheck&) = delete;

    // After a fault the rest is not looked at.
    void write(std::string_view piece);
    // Once, after the last piece.
    std::expected<void, std::string> finish();

  private:
    struct Parser;
    std::unique_ptr<Parser> parser_;
};

}  // namespace kelto::host::bridge
