#include "host/scheme/requested_path.hpp"

#include <optional>

#include "runtime/percent.hpp"
#include "runtime/utf8.hpp"

namespace kelto::host::scheme {
namespace {

// Raw characters kept from the end of a long path: decoded, they still hold more than the longest
// extension the content types know, unless the path's last "." comes earlier.
constexpr std::size_t kTailLength = 64;
// How far back a cut may move to avoid splitting a "%XY" escape.
constexpr std::size_t kCutSearch = 64;

// Where the raw text may be cut so that decoding the rest gives the end of the whole decoding: no
// "%" in the two characters before the cut, so no escape spans it.
std::optional<std::size_t> escape_free_cut(std::string_view raw, std::size_t wanted) {
    for (std::size_t cut = wanted; cut + kCutSearch >= wanted && cut >= 2; --cut) {
        if (raw[cut - 1] != '%' && raw[cut - 2] != '%') {
            return cut;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string normalise_requested_path(std::string_view raw_path) {
    if (raw_path.ends_with('/')) {
        raw_path.remove_suffix(1);
    }
    std::string path = runtime::utf8_lossy(runtime::percent_decode(raw_path));
    if (path.empty()) {
        return "index.html";
    }
    if (path.starts_with('/')) {
        path.erase(0, 1);
    }
    return path;
}

RequestedPath requested_path_for_keys(std::string_view raw_path, std::size_t longest_key) {
    // Decoding at least thirds the length; a key also carries a leading "/".
    if (raw_path.size() <= 3 * (longest_key + 2) || raw_path.size() <= 2 * kTailLength) {
        return {normalise_requested_path(raw_path), true};
    }
    if (raw_path.ends_with('/')) {
        raw_path.remove_suffix(1);
    }
    const auto cut = escape_free_cut(raw_path, raw_path.size() - kTailLength);
    if (!cut) {
        return {normalise_requested_path(raw_path), true};
    }
    std::string tail = runtime::utf8_lossy(runtime::percent_decode(raw_path.substr(*cut)));
    // After an ASCII "." the lossy decoding of the tail and of the whole agree byte for byte.
    if (const auto dot = tail.rfind('.'); dot != std::string::npos) {
        tail.erase(0, dot);
    }
    return {std::move(tail), false};
}

}  // namespace kelto::host::scheme
