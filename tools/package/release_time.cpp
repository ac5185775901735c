#include <ctime>
#include <stdexcept>

#include "tools/package/package_texts.hpp"

namespace kelto::tools {
namespace {

// strftime in the "C" locale: the generator never changes its locale, so day and month names
// are the English ones the formats require.
std::string format_utc(ReleaseTime time, const char* format) {
    const std::time_t seconds = static_cast<std::time_t>(time.seconds);
    std::tm parts{};
    if (gmtime_r(&seconds, &parts) == nullptr) {
        throw std::invalid_argument("release time out of range");
    }
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, length);
}

}  // namespace

std::string iso_date(ReleaseTime time) {
    return format_utc(time, "%Y-%m-%d");
}

std::string year(ReleaseTime time) {
    return format_utc(time, "%Y");
}

std::string rfc2822_date(ReleaseTime time) {
    return format_utc(time, "%a, %d %b %Y %H:%M:%S +0000");
}

}  // namespace kelto::tools
