#pragma once
// Where the local content scheme finds the application's pages.
#include <cstdint>
#include <memory>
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

// An entry a source has found: its size is known at once, its bytes are read when asked.
class AssetEntry {
  public:
    virtual ~AssetEntry() = default;
    // What a successful `read` gives, in bytes.
    virtual std::size_t size() const = 0;
    // Any thread. The bytes belong to the caller; nothing when they cannot be read after all.
    virtual std::optional<std::vector<std::uint8_t>> read() const = 0;
};

class AssetSource {
  public:
    virtual ~AssetSource() = default;
    // Any thread. Exact, case-sensitive key ("/index.html"); nothing for a missing key.
    virtual std::unique_ptr<AssetEntry> find(std::string_view key) const = 0;
    // No key of this source is longer, so a longer one is missing without a lookup.
    virtual std::size_t longest_key() const = 0;
    // The global hash list followed by the key's own list.
    virtual std::vector<CspHash> csp_hashes(std::string_view key) const = 0;

    // The entry's bytes; a missing key and an unreadable entry both give nothing.
    std::optional<std::vector<std::uint8_t>> get(std::string_view key) const {
        const auto entry = find(key);
        return entry ? entry->read() : std::nullopt;
    }
};

}  // namespace kelto::host
