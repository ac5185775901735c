#include "runtime/url.hpp"

#include <boost/url/parse.hpp>
#include <boost/url/url_view.hpp>

#include "runtime/ascii.hpp"

#include <algorithm>
#include <charconv>

namespace kelto::runtime {

std::expected<Url, std::string> Url::parse(std::string_view text) {
    // Most URLs read are the few of the pages that call again and again, each call naming its
    // origin: the last URL read on this thread is kept, and the same text gets a copy of it.
    thread_local std::optional<Url> last;
    if (last && last->text_ == text) {
        return *last;
    }
    auto url = parse_text(text);
    if (url) {
        last = *url;
    }
    return url;
}

std::expected<Url, std::string> Url::parse_text(std::string_view text) {
    // parse_uri rather than parse_absolute_uri: both demand a scheme, but the latter also refuses
    // a fragment, which page addresses carry.
    const auto parsed = boost::urls::parse_uri(text);
    if (!parsed) {
        return std::unexpected("invalid URL \"" + std::string(text) +
                               "\": " + parsed.error().message());
    }
    const boost::urls::url_view& view = *parsed;
    // Boost.URL 1.81 accepts "http://host:8a/" as port 8 and path "a/"; after an authority the
    // path must be empty or begin with "/".
    if (view.has_authority() && !view.encoded_path().empty() &&
        !view.encoded_path().starts_with('/')) {
        return std::unexpected("invalid URL \"" + std::string(text) + "\": invalid port");
    }

    Url url;
    // The grammar allows only digits in a port, but any number of them; an empty port ("host:")
    // is the same as none.
    if (view.has_port() && !view.port().empty()) {
        const std::string_view digits = view.port();
        std::uint16_t port = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), port);
        if (error != std::errc() || end != digits.data() + digits.size()) {
            return std::unexpected("invalid URL \"" + std::string(text) + "\": port " +
                                   std::string(digits) + " is out of range");
        }
        url.port_ = port;
    }
    url.text_ = std::string(text);
    url.scheme_ = to_lower_ascii(view.scheme());
    url.host_ = to_lower_ascii(view.encoded_host());
    url.path_ = std::string(view.encoded_path());
    return url;
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
    const std::string lower = to_lower_ascii(scheme);
    if (lower == "http" || lower == "ws") {
        return 80;
    }
    if (lower == "https" || lower == "wss") {
        return 443;
    }
    if (lower == "ftp") {
        return 21;
    }
    return std::nullopt;
}

}  // namespace kelto::runtime
