#pragma once
// What resolving a local-scheme path yields for the response.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelto::host::scheme {

struct AssetAnswer {
    std::vector<std::uint8_t> body;
    std::string content_type;
    // The Content-Security-Policy header text; absent while no policy is applied to served pages.
    std::optional<std::string> policy;
};

}  // namespace kelto::host::scheme
