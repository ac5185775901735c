/*
 * Looks up headers and checks names, values and MIME types without copying or changing the text.
 * The MIME check is a small left-to-right parser: its helpers take the view by reference and cut
 * off what they consumed, so the next step starts where the last one stopped. The name check
 * shares the parser's token rule.
 */
#include "host/bridge/header_values.hpp"

#include <algorithm>
#include <limits>

#include "runtime/ascii.hpp"

namespace kelto::host::bridge {
namespace {

bool is_token_char(char c) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        return true;
    }
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// The empty check is needed because all_of is true for an empty range.
bool is_token(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, is_token_char);
}

void skip_spaces(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
}

std::string_view take_token(std::string_view& text) {
    std::size_t length = 0;
    while (length < text.size() && is_token_char(text[length])) {
        ++length;
    }
    const auto token = text.substr(0, length);
    text.remove_prefix(length);
    return token;
}

// A quoted string with backslash escapes; false when it does not end.
bool skip_quoted_string(std::string_view& text) {
    // The caller has already seen the opening quote, which is dropped here unchecked.
    text.remove_prefix(1);
    while (!text.empty()) {
        const char c = text.front();
        text.remove_prefix(1);
        if (c == '"') {
            return true;
        }
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string.
        if (c == '\\') {
            if (text.empty()) {
                return false;
            }
            text.remove_prefix(1);
        }
    }
    return false;
}

}  // namespace

bool is_visible_ascii(std::string_view value) {
    return std::ranges::all_of(value, [](char c) { return c == '\t' || (c >= ' ' && c <= '~'); });
}

// The result is a view of the stored value, so it must not outlive the headers.
std::optional<std::string_view> find_header(const runtime::HttpHeaders& headers,
                                            std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (runtime::equals_ignoring_case(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

bool parses_as_mime_type(std::string_view text) {
    // For "text/plain; charset=utf-8" the tokens taken are "text", "plain", "charset" and "utf-8".
    if (take_token(text).empty() || !text.starts_with('/')) {
        return false;
    }
    text.remove_prefix(1);
    if (take_token(text).empty()) {
        return false;
    }
    skip_spaces(text);
    while (!text.empty()) {
        if (!text.starts_with(';')) {
            return false;
        }
        text.remove_prefix(1);
        skip_spaces(text);
        // A trailing ";" fails here on the empty name, as does a space before "=".
        if (take_token(text).empty() || !text.starts_with('=')) {
            return false;
        }
        text.remove_prefix(1);
        if (text.starts_with('"')) {
            if (!skip_quoted_string(text)) {
                return false;
            }
        } else if (take_token(text).empty()) {
            return false;
        }
        skip_spaces(text);
    }
    return true;
}

bool is_valid_header_name(std::string_view name) {
    return is_token(name);
}

bool is_valid_header_value(std::string_view value) {
    return std::ranges::none_of(value, [](char c) {
        // Unsigned, because bytes from 0x80 up could be negative as plain char and would then be
        // refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7F;
    });
}

}  // namespace kelto::host::bridge
