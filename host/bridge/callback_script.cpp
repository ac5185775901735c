#include "host/bridge/callback_script.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>

#include "host/core/bridge_protocol.hpp"

namespace kelto::host::bridge {
namespace {

constexpr std::string_view kParseOpen = "JSON.parse('";
constexpr std::string_view kParseClose = "')";

// Finds the characters that need a backslash inside a single-quoted script string. Both are rare
// in JSON, so each is looked for with memchr and found again only once passed.
class EscapeFinder {
  public:
    explicit EscapeFinder(std::string_view text)
        : text_(text), backslash_(find('\\', 0)), quote_(find('\'', 0)) {}

    // The next such character at or after `from`; npos when there is none.
    std::size_t next(std::size_t from) {
        if (backslash_ < from) {
            backslash_ = find('\\', from);
        }
        if (quote_ < from) {
            quote_ = find('\'', from);
        }
        return std::min(backslash_, quote_);
    }

  private:
    std::size_t find(char c, std::size_t from) const {
        const void* found = std::memchr(text_.data() + from, c, text_.size() - from);
        return found == nullptr
                   ? std::string_view::npos
                   : static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
    }

    std::string_view text_;
    std::size_t backslash_;
    std::size_t quote_;
};

void append_decimal(std::string& out, std::uint32_t value) {
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The size of the JSON.parse('...') form of `json`, or nothing when the text goes in as is.
std::optional<std::size_t> wrapped_size(std::string_view json) {
    if (json.size() <= kInlineJsonLimit || !(json.starts_with('{') || json.starts_with('['))) {
        return std::nullopt;
    }
    std::size_t escapes = 0;
    EscapeFinder finder(json);
    for (auto at = finder.next(0); at != std::string_view::npos; at = finder.next(at + 1)) {
        ++escapes;
    }
    const std::size_t size = kParseOpen.size() + json.size() + escapes + kParseClose.size();
    if (size >= kLongestParseArgument) {
        return std::nullopt;
    }
    return size;
}

void append_wrapped(std::string& out, std::string_view json) {
    out += kParseOpen;
    // Runs between escapes are copied whole.
    std::size_t run_start = 0;
    EscapeFinder finder(json);
    for (auto at = finder.next(0); at != std::string_view::npos; at = finder.next(at + 1)) {
        out.append(json.data() + run_start, at - run_start);
        out.push_back('\\');
        run_start = at;
    }
    out.append(json.data() + run_start, json.size() - run_start);
    out += kParseClose;
}

// "runCallback(id, " with room reserved for an argument of `argument_size` bytes and the ")".
std::string call_opening(std::uint32_t id, std::size_t argument_size) {
    std::string script;
    script.reserve(kRunCallbackCall.size() + 10 + 2 + argument_size + 1);
    script += kRunCallbackCall;
    append_decimal(script, id);
    script += ", ";
    return script;
}

std::string bytes_as_json_array(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve(bytes.size() * 4 + 2);
    text.push_back('[');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) {
            text.push_back(',');
        }
        append_decimal(text, bytes[i]);
    }
    text.push_back(']');
    return text;
}

}  // namespace

std::string answer_script(std::uint32_t id, std::string_view json) {
    // A large answer goes in as JSON.parse('...'), built in one buffer: copied once, escaped on
    // the way.
    if (const auto wrapped = wrapped_size(json)) {
        std::string script = call_opening(id, *wrapped);
        append_wrapped(script, json);
        script += ')';
        return script;
    }
    std::string script;
    script.reserve(kRunCallbackPairCall.size() + 10 + 1 + json.size() + 2);
    script += kRunCallbackPairCall;
    append_decimal(script, id);
    script += ',';
    script += json;
    script += "])";
    return script;
}

std::string json_expression(std::string json) {
    const auto wrapped = wrapped_size(json);
    if (!wrapped) {
        return json;
    }
    std::string expression;
    expression.reserve(*wrapped);
    append_wrapped(expression, json);
    return expression;
}

std::string run_callback_script(std::uint32_t id, std::string_view expression) {
    std::string script = call_opening(id, expression.size());
    script += expression;
    script += ')';
    return script;
}

std::string outcome_script(InvocationOutcome outcome, std::uint32_t callback, std::uint32_t error) {
    if (auto* json = std::get_if<outcome::Json>(&outcome)) {
        return answer_script(callback, json->text);
    }
    if (auto* bytes = std::get_if<outcome::Bytes>(&outcome)) {
        return answer_script(callback, bytes_as_json_array(bytes->bytes));
    }
    const auto& failure = std::get<outcome::Failure>(outcome);
    return answer_script(error, boost::json::serialize(failure.error));
}

std::string console_error_script(std::string_view text) {
    return "console.error(" + boost::json::serialize(boost::json::string(text)) + ")";
}

}  // namespace kelto::host::bridge
