#include "host/scheme/asset_content_type.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/scheme/in_memory_asset_source.hpp"

namespace kelto::host::scheme {
namespace {

using testing::bytes_of;

const std::string html_page = "<!doctype html><html><body></body></html>";
const std::string png_start = std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
const std::string xml_svg = R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg"/>)";

struct ContentTypeCase {
    std::string bytes;
    const char* path;
    const char* content_type;
};

class AssetContentTypeTest : public ::testing::TestWithParam<ContentTypeCase> {};

TEST_P(AssetContentTypeTest, DecidesFromSignatureThenPath) {
    EXPECT_EQ(asset_content_type(bytes_of(GetParam().bytes), GetParam().path),
              GetParam().content_type);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetContentTypeTest,
    ::testing::Values(
        // A recognised signature beats the extension.
        ContentTypeCase{html_page, "style.css", "text/html"},
        ContentTypeCase{"  \n<DIV>x</DIV>", "app.js", "text/html"},
        ContentTypeCase{png_start, "image.txt", "image/png"},
        // A path ending in ".svg" is never sniffed: both HTML and XML bytes go out as SVG.
        ContentTypeCase{html_page, "picture.svg", "image/svg+xml"},
        ContentTypeCase{xml_svg, "icons/logo.svg", "image/svg+xml"},
        // No signature: the extension decides.
        ContentTypeCase{"body { color: red }", "style.css", "text/css"},
        ContentTypeCase{"{\"a\": 1}", "data.json", "application/json"},
        ContentTypeCase{"hello", "notes.txt", "text/plain"},
        ContentTypeCase{"hello", "about", "text/html"},
        ContentTypeCase{"", "style.css", "text/css"},
        // "<a" needs ">" or a space after it to be HTML.
        ContentTypeCase{"<abbr>x</abbr>", "notes.txt", "text/plain"}));

}  // namespace
}  // namespace kelto::host::scheme
