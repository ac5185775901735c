#pragma once
// Makes a call's JSON body into what its command reads: a value for a command family, the
// checked text for the application's own commands, which read only what they need of it.
#include <expected>
#include <string>
#include <string_view>

#include "host/acl/judge_call.hpp"
#include "host/commands/invocation.hpp"

namespace kelto::host::bridge {

enum class JsonBodyForm { value, checked_text };

JsonBodyForm json_body_form_for(const acl::Route& route);

// `text` must be one whole JSON value, within the parser's limits (nesting included); the
// parser's description of the fault otherwise. Checking the text builds nothing and allocates
// nothing beyond the copy that is kept.
std::expected<InvokeBody, std::string> decode_json_body(std::string_view text, JsonBodyForm form);

}  // namespace kelto::host::bridge
