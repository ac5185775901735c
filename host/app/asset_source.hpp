#pragma once
// Where the local content scheme finds the application's pages.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelto::host {

// A script or style hash source, ready to append to a policy directive ("'sha256-...'").
struct CspHash {
    enum class Kind { script, style };
    Kind kind;
    std::string source;
};

class AssetSource {
  public:
    virtual ~AssetSource() = default;
    // Exact, case-sensitive key ("/index.html"). The bytes belong to the caller; a missing key and
    // an unreadable entry both give nothing.
    virtual std::optional<std::vector<std::uint8_t>> get(std::string_view key) const = 0;
    // The global hash list followed by the key's own list.
    virtual std::vector<CspHash> csp_hashes(std::string_view key) const = 0;
};

}  // namespace kelto::host
