/*
 * Checks the mapping from a path's extension to a content type. One parameterized test runs over
 * two tables, one of known extensions and one of edge cases, and anything unknown is expected to
 * be text/html.
 */
#include "host/scheme/content_type_by_extension.hpp"

#include <gtest/gtest.h>

namespace kelto::host::scheme {
namespace {

struct ExtensionCase {
    const char* path;
    const char* content_type;
};

class ContentTypeByExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ContentTypeByExtensionTest, MapsTheLastDotSeparatedPart) {
    EXPECT_EQ(content_type_by_extension(GetParam().path), GetParam().content_type);
}

// The prefix, here KnownExtensions, must differ between the instantiations of one fixture.
INSTANTIATE_TEST_SUITE_P(
    KnownExtensions, ContentTypeByExtensionTest,
    ::testing::Values(
        ExtensionCase{"style.css", "text/css"}, ExtensionCase{"a.less", "text/css"},
        ExtensionCase{"a.sass", "text/css"}, ExtensionCase{"a.styl", "text/css"},
        ExtensionCase{"table.csv", "text/csv"}, ExtensionCase{"index.html", "text/html"},
        ExtensionCase{"favicon.ico", "image/vnd.microsoft.icon"},
        ExtensionCase{"app.js", "text/javascript"}, ExtensionCase{"app.mjs", "text/javascript"},
        ExtensionCase{"data.json", "application/json"},
        ExtensionCase{"data.jsonld", "application/ld+json"}, ExtensionCase{"clip.mp4", "video/mp4"},
        ExtensionCase{"blob.bin", "application/octet-stream"},
        ExtensionCase{"letter.rtf", "application/rtf"},
        ExtensionCase{"picture.svg", "image/svg+xml"}, ExtensionCase{"notes.txt", "text/plain"}));

// Everything after the last "." is the extension, even across a slash: "v1.2/readme" gives
// "2/readme", which is unknown. Matching respects case, so "STYLE.CSS" falls back to text/html, as
// does the empty extension of "style.". PNG has no entry of its own and gets the fallback too.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ContentTypeByExtensionTest,
    ::testing::Values(ExtensionCase{"about", "text/html"}, ExtensionCase{"", "text/html"},
                      // Without a "." the whole path is the extension.
                      ExtensionCase{"css", "text/css"}, ExtensionCase{"json", "application/json"},
                      ExtensionCase{"archive.tar.json", "application/json"},
                      ExtensionCase{"STYLE.CSS", "text/html"}, ExtensionCase{"a.Js", "text/html"},
                      ExtensionCase{"style.", "text/html"},
                      ExtensionCase{"v1.2/readme", "text/html"},
                      ExtensionCase{"images/picture.png", "text/html"}));

}  // namespace
}  // namespace kelto::host::scheme
