/*
 * Parses URL texts and checks the parts, the refusals and the default ports. A parse gives either
 * a URL or an error text, so each test looks at has_value() before it reads parts. The first test
 * also covers the one URL kept between calls, which must not change any answer.
 */
#include "runtime/url.hpp"

#include <gtest/gtest.h>

namespace kelto::runtime {
namespace {

// The last URL read is kept for the same text: a text read again, or read after a fault or after
// another text, gives what a first reading gives.
TEST(Url, AnyOrderOfReadingsGivesTheSameParts) {
    // The order matters: the same text twice in a row, then another, then a faulty one, then
    // earlier texts again.
    const std::string_view texts[] = {"HTTP://Example.COM:8080/A", "HTTP://Example.COM:8080/A",
                                      "shell://localhost/",        "http://host:8a/",
                                      "HTTP://Example.COM:8080/A", "shell://localhost/"};
    for (const auto text : texts) {
        // On the second turn this text is the one read last, so the kept URL can answer. It has to
        // run before the lambda, which replaces what is kept.
        const auto again = Url::parse(text);
        const auto first = [&] {
            // Another text in between, so that this one is read afresh.
            (void)Url::parse("about:blank");
            return Url::parse(text);
        }();
        ASSERT_EQ(again.has_value(), first.has_value()) << text;
        if (first) {
            EXPECT_EQ(*again, *first) << text;
            // str() keeps the text as written, capitals included, although scheme and host are
            // lowered.
            EXPECT_EQ(again->str(), text);
        } else {
            EXPECT_EQ(again.error(), first.error());
        }
    }
    EXPECT_EQ(Url::parse("HTTP://Example.COM:8080/A")->port(), 8080);
    EXPECT_EQ(Url::parse("shell://localhost/")->host(), "localhost");
}

TEST(Url, ParsesTheParts) {
    struct Case {
        std::string_view text;
        std::string_view scheme;
        std::string_view host;
        std::optional<std::uint16_t> port;
        std::string_view path;
    };
    // Scheme and host come out in lower case while the path keeps its case. An empty port counts
    // as none, but 0 is a port. User and password are left out of the host, brackets stay around
    // an IPv6 host, and percent escapes are not decoded.
    const Case cases[] = {
        {"https://apps.kelto.example/app", "https", "apps.kelto.example", std::nullopt, "/app"},
        {"HTTP://Example.COM:8080/A/b?q=1#F", "http", "example.com", 8080, "/A/b"},
        {"http://example.com", "http", "example.com", std::nullopt, ""},
        {"http://example.com:/x", "http", "example.com", std::nullopt, "/x"},
        {"http://example.com:0/", "http", "example.com", 0, "/"},
        {"http://example.com:65535/", "http", "example.com", 65535, "/"},
        {"http://user:pw@host:81/", "http", "host", 81, "/"},
        {"http://[::1]:9000/x", "http", "[::1]", 9000, "/x"},
        {"http://[FE80::1]/", "http", "[fe80::1]", std::nullopt, "/"},
        {"http://127.0.0.1/", "http", "127.0.0.1", std::nullopt, "/"},
        {"http://a%20b/p%20q", "http", "a%20b", std::nullopt, "/p%20q"},
        {"shell://localhost/index.html", "shell", "localhost", std::nullopt, "/index.html"},
        {"file:///etc/hosts", "file", "", std::nullopt, "/etc/hosts"},
        {"mailto:someone@example.com", "mailto", "", std::nullopt, "someone@example.com"},
        {"about:blank", "about", "", std::nullopt, "blank"},
    };
    for (const auto& c : cases) {
        const auto url = Url::parse(c.text);
        ASSERT_TRUE(url.has_value()) << c.text << ": " << url.error();
        EXPECT_EQ(url->str(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
        EXPECT_EQ(url->port(), c.port) << c.text;
        EXPECT_EQ(url->path(), c.path) << c.text;
    }
}

TEST(Url, RefusesWhatIsNotAnAbsoluteUrl) {
    // Some have no scheme or start it with a digit; others have a space in the host, an open
    // bracket or a second "#". The twenty-digit port does not even fit in 64 bits, so it must be
    // refused and not wrap round to a valid number.
    for (const std::string_view text :
         {"", "/relative/path", "relative", "//host/path", "1http://x/", "http://exa mple.com/",
          "http://host:65536/", "http://host:99999999999999999999/", "http://host:8a/",
          "http://[::1/", "https://host/#a#b"}) {
        const auto url = Url::parse(text);
        EXPECT_FALSE(url.has_value()) << text;
    }
}

TEST(Url, OutOfRangePortIsNamedInTheError) {
    const auto url = Url::parse("http://host:65536/");
    ASSERT_FALSE(url.has_value());
    // 65536 is one more than the port type holds; the message must show the number as written.
    EXPECT_NE(url.error().find("65536"), std::string::npos) << url.error();
}

TEST(Url, DefaultPorts) {
    EXPECT_EQ(default_port("http"), 80);
    EXPECT_EQ(default_port("https"), 443);
    EXPECT_EQ(default_port("ws"), 80);
    EXPECT_EQ(default_port("wss"), 443);
    EXPECT_EQ(default_port("ftp"), 21);
    // The scheme is matched without regard to case.
    EXPECT_EQ(default_port("HTTPS"), 443);
    // A scheme with no known port gives nullopt, which callers can tell from port 0.
    EXPECT_EQ(default_port("shell"), std::nullopt);
    EXPECT_EQ(default_port("file"), std::nullopt);
    EXPECT_EQ(default_port(""), std::nullopt);
}

}  // namespace
}  // namespace kelto::runtime
