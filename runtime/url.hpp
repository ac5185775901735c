#pragma once
// Absolute URLs (Boost.URL underneath).
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace kelto::runtime {

class Url {
  public:
    // Only absolute URLs (with a scheme) parse. The scheme and host are kept lower-cased.
    static std::expected<Url, std::string> parse(std::string_view text);

    const std::string& str() const { return text_; }
    const std::string& scheme() const { return scheme_; }
    // Empty when the URL has no authority or an empty host.
    const std::string& host() const { return host_; }
    // The explicit port, if the URL names one.
    std::optional<std::uint16_t> port() const { return port_; }
    const std::string& path() const { return path_; }

    bool operator==(const Url&) const = default;

  private:
    static std::expected<Url, std::string> parse_text(std::string_view text);

    std::string text_;
    std::string scheme_;
    std::string host_;
    std::optional<std::uint16_t> port_;
    std::string path_;
};

// The scheme's default port for http/https/ws/wss/ftp, else nothing.
std::optional<std::uint16_t> default_port(std::string_view scheme);

}  // namespace kelto::runtime
