#pragma once
// One call as either transport brought it, before any check.
#include <cstdint>
#include <string>

#include "host/core/invocation.hpp"
#include "runtime/http_message.hpp"
#include "runtime/url.hpp"

namespace kelto::host::bridge {

struct InvocationRequest {
    std::string command;
    std::uint32_t callback = 0;
    std::uint32_t error = 0;
    runtime::Url origin;
    InvokeBody body;
    runtime::HttpHeaders headers;
    std::string invoke_key;
};

}  // namespace kelto::host::bridge
