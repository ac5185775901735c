/*
 * Checks the text of the embedded page that sends the window on to the application address. The
 * page has to be valid UTF-8, hold its elements in a fixed order, name the address in both the
 * refresh tag and the script, and load nothing else.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "runtime/utf8.hpp"
#include "src/app_constants.hpp"
#include "src/embedded.hpp"

namespace kelto::app {
namespace {

// A missing page becomes an empty string, in which the searches for expected parts then fail.
std::string forwarding_page() {
    const auto page = make_embedded_assets()->get("/index.html");
    return page ? std::string(page->begin(), page->end()) : std::string();
}

// True if the text holds a precomposed Hangul syllable (U+AC00 to U+D7A3).
bool contains_hangul(std::string_view text) {
    // The bound guarantees that the two bytes after the lead can be read.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The whole syllable range is encoded in three bytes, whose lead has the form 1110xxxx;
        // other bytes are skipped.
        if ((lead & 0xf0) != 0xe0) {
            continue;
        }
        // Joins 4, 6 and 6 payload bits. For the bytes ED 95 9C that is 0xD000 + 0x540 + 0x1C =
        // 0xD55C, which lies in the range.
        const unsigned code = ((lead & 0x0fu) << 12) |
                              ((static_cast<unsigned char>(text[i + 1]) & 0x3fu) << 6) |
                              (static_cast<unsigned char>(text[i + 2]) & 0x3fu);
        if (code >= 0xac00 && code <= 0xd7a3) {
            return true;
        }
    }
    return false;
}

TEST(ForwardingPage, IsAUtf8DocumentStartingWithItsDoctype) {
    const std::string page = forwarding_page();
    ASSERT_FALSE(page.empty());
    EXPECT_TRUE(page.starts_with("<!doctype html>"));
    EXPECT_TRUE(runtime::is_valid_utf8(page));
}

TEST(ForwardingPage, HasItsElementsInOrderAndSendsToTheApplicationAddress) {
    const std::string page = forwarding_page();
    const std::string address(app_constants().window_url);
    ASSERT_EQ(address, "https://" + std::string(app_constants().service_host) + "/app");

    const std::vector<std::string> in_order = {
        "<!doctype html>",
        "<!--",
        "-->",
        "<html lang=\"ko\">",
        "<head>",
        "<meta charset=\"utf-8\"",
        "<meta http-equiv=\"refresh\" content=\"0; url=" + address + "\"",
        "<title>Kelto</title>",
        "</head>",
        "<body>",
        "<script>location.replace('" + address + "');</script>",
        "</body>",
        "</html>",
    };
    std::size_t position = 0;
    // Each search resumes behind the previous match, so a part that occurs only earlier in the
    // page counts as missing.
    for (const std::string& part : in_order) {
        const std::size_t found = page.find(part, position);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << part;
        position = found + part.size();
    }
}

TEST(ForwardingPage, CommentIsKoreanAndPageLoadsNothingElse) {
    const std::string page = forwarding_page();
    const std::size_t comment_start = page.find("<!--");
    const std::size_t comment_end = page.find("-->");
    // Also keeps the length passed to substr below from wrapping around.
    ASSERT_LT(comment_start, comment_end);
    EXPECT_TRUE(contains_hangul(page.substr(comment_start, comment_end - comment_start)));

    for (const char* absent : {"<style", "<link", "<img", "src=", "href="}) {
        EXPECT_EQ(page.find(absent), std::string::npos) << absent;
    }
    // Equal first and last positions mean there is no second script.
    EXPECT_EQ(page.find("<script"), page.rfind("<script"));
}

}  // namespace
}  // namespace kelto::app
