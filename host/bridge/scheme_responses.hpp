#pragma once
// The bridge scheme's answers. Every one lets a page of any origin read it, including the
// header that says which callback to run.
#include <string_view>

#include "host/core/invocation.hpp"
#include "runtime/http_message.hpp"

namespace kelto::host::bridge {

runtime::HttpResponse preflight_response();
runtime::HttpResponse method_not_allowed_response();
// A request that cannot become a call: status 500 with the text.
runtime::HttpResponse request_fault_response(std::string_view text);
// Status 200; the outcome decides the body, its type and which callback the page runs.
runtime::HttpResponse outcome_response(InvocationOutcome outcome);

}  // namespace kelto::host::bridge
