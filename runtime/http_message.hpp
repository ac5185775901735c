#pragma once
// Plain HTTP request and response values exchanged with custom URL schemes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelto::runtime {

// Header name -> value, in order; a name may repeat.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    HttpHeaders headers;
    std::vector<std::uint8_t> body;
};

struct HttpResponse {
    std::uint16_t status = 200;
    HttpHeaders headers;
    std::vector<std::uint8_t> body;
};

}  // namespace kelto::runtime
