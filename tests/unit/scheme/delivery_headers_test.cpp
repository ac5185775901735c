/*
 * Checks how a response's headers are rewritten before they go to the web engine: names in lower
 * case, exactly one content type and one length in front, the others after them in their given
 * order. Each test builds its input with response_with and compares the complete ordered list, so
 * an extra, missing or moved header fails it. The function under test has two forms, one that
 * takes a response and one that takes headers with a byte count, and one test holds both to the
 * same answer. The value-parameterised suite at the end covers which header values are dropped.
 */
#include "host/scheme/delivery_headers.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/scheme/in_memory_asset_source.hpp"

namespace kelto::host::scheme {
namespace {

using runtime::HttpHeaders;
using runtime::HttpResponse;
using testing::bytes_of;

HttpResponse response_with(HttpHeaders headers, std::string_view body) {
    HttpResponse response;
    response.headers = std::move(headers);
    response.body = bytes_of(body);
    return response;
}

TEST(EngineDeliveryHeadersTest, LowerCasesAndLeadsWithTypeAndLength) {
    const auto response = response_with({{"X-Frame-Options", "DENY"},
                                         {"Access-Control-Allow-Origin", "http://127.0.0.1:8080"},
                                         {"Content-Type", "text/html; charset=utf-8"}},
                                        "<p>hello</p>");
    // Content-Type was given last yet comes out first. The 12 counts the body's bytes: 3 for the
    // opening tag, 5 for the word and 4 for the closing tag.
    EXPECT_EQ(engine_delivery_headers(response),
              (HttpHeaders{{"content-type", "text/html; charset=utf-8"},
                           {"content-length", "12"},
                           {"x-frame-options", "DENY"},
                           {"access-control-allow-origin", "http://127.0.0.1:8080"}}));
}

TEST(EngineDeliveryHeadersTest, LengthIsTheBodysByteCount) {
    // Neither given length survives, whatever its spelling: 999 and 1 both give way to the 1000
    // bytes of the body.
    const auto response = response_with(
        {{"CONTENT-LENGTH", "999"}, {"content-type", "text/plain"}, {"Content-Length", "1"}},
        std::string(1000, 'x'));
    EXPECT_EQ(engine_delivery_headers(response),
              (HttpHeaders{{"content-type", "text/plain"}, {"content-length", "1000"}}));
    // An empty body still gets a length of "0" instead of no length header.
    EXPECT_EQ(engine_delivery_headers(response_with({{"Content-Type", "text/plain"}}, "")),
              (HttpHeaders{{"content-type", "text/plain"}, {"content-length", "0"}}));
}

TEST(EngineDeliveryHeadersTest, FirstUsableContentTypeCounts) {
    EXPECT_EQ(engine_delivery_headers(response_with(
                  {{"Content-Type", "text/css"}, {"Content-Type", "text/html"}}, "a")),
              (HttpHeaders{{"content-type", "text/css"}, {"content-length", "1"}}));
    // The line break makes the first type undeliverable, so the search goes on to the second one
    // instead of falling back to the default.
    EXPECT_EQ(engine_delivery_headers(response_with(
                  {{"Content-Type", "text/\ncss"}, {"Content-Type", "text/html"}}, "a")),
              (HttpHeaders{{"content-type", "text/html"}, {"content-length", "1"}}));
    EXPECT_EQ(
        engine_delivery_headers(response_with({{"X-A", "b"}}, "a")),
        (HttpHeaders{
            {"content-type", "application/octet-stream"}, {"content-length", "1"}, {"x-a", "b"}}));
}

TEST(EngineDeliveryHeadersTest, TakenHeadersGiveTheSameSetAsTheResponse) {
    // Mixes the cases above: a wrong length, a value with a line break, and two types that differ
    // only in the spelling of their name.
    const HttpHeaders given{{"Content-Length", "7"},
                            {"X-B", "a\nb"},
                            {"Access-Control-Allow-Origin", "shell://localhost"},
                            {"CONTENT-TYPE", "text/css"},
                            {"Content-Type", "text/html"},
                            {"X-Frame-Options", "DENY"}};
    const auto from_response = engine_delivery_headers(response_with(given, "pong\n"));
    EXPECT_EQ(from_response, (HttpHeaders{{"content-type", "text/css"},
                                          {"content-length", "5"},
                                          {"access-control-allow-origin", "shell://localhost"},
                                          {"x-frame-options", "DENY"}}));
    // This form never sees the body, so the caller passes its size: "pong" and a line break make
    // 5.
    EXPECT_EQ(engine_delivery_headers(given, 5), from_response);
    // The largest 64-bit count has to be printed in full, with no sign and no narrowing.
    EXPECT_EQ(engine_delivery_headers({}, 18446744073709551615U),
              (HttpHeaders{{"content-type", "application/octet-stream"},
                           {"content-length", "18446744073709551615"}}));
}

struct ValueCase {
    std::string value;
    // False means that the header is left out altogether, not that its value is cleaned up.
    bool delivered;
};

class DeliverableValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(DeliverableValueTest, KeepsOnlyTabSpaceAndVisibleAscii) {
    // A valid type and an empty body keep the first two headers constant, so only X-Value can
    // change the outcome.
    const auto headers = engine_delivery_headers(
        response_with({{"Content-Type", "text/plain"}, {"X-Value", GetParam().value}}, ""));
    const HttpHeaders expected_base{{"content-type", "text/plain"}, {"content-length", "0"}};
    auto expected = expected_base;
    if (GetParam().delivered) {
        expected.emplace_back("x-value", GetParam().value);
    }
    EXPECT_EQ(headers, expected);
}

// An empty value is delivered. The value with a null byte is built with an explicit length of 3,
// since the literal alone would end at the null.
INSTANTIATE_TEST_SUITE_P(
    Values, DeliverableValueTest,
    ::testing::Values(ValueCase{"", true}, ValueCase{"a b", true}, ValueCase{"a\tb", true},
                      ValueCase{"!~\"(),/:;<=>?@[\\]{}", true}, ValueCase{"a\nb", false},
                      ValueCase{"a\r\nX-Injected: 1", false}, ValueCase{"\x7F", false},
                      ValueCase{std::string("a\0b", 3), false}, ValueCase{"caf\xC3\xA9", false},
                      ValueCase{"\x01", false}));

}  // namespace
}  // namespace kelto::host::scheme
