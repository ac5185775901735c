#include "host/bridge/callback_script.hpp"

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>

namespace kelto::host::bridge {
namespace {

std::string bytes_as_json_array(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve(bytes.size() * 4 + 2);
    text.push_back('[');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) {
            text.push_back(',');
        }
        text += std::to_string(bytes[i]);
    }
    text.push_back(']');
    return text;
}

}  // namespace

std::string json_expression(std::string json) {
    if (json.size() <= kInlineJsonLimit || !(json.starts_with('{') || json.starts_with('['))) {
        return json;
    }
    constexpr std::string_view open = "JSON.parse('";
    constexpr std::string_view close = "')";
    std::size_t escapes = 0;
    for (const char c : json) {
        escapes += (c == '\\' || c == '\'') ? 1 : 0;
    }
    if (open.size() + json.size() + escapes + close.size() >= kLongestParseArgument) {
        return json;
    }
    std::string wrapped;
    wrapped.reserve(open.size() + json.size() + escapes + close.size());
    wrapped += open;
    for (const char c : json) {
        if (c == '\\' || c == '\'') {
            wrapped.push_back('\\');
        }
        wrapped.push_back(c);
    }
    wrapped += close;
    return wrapped;
}

std::string run_callback_script(std::uint32_t id, std::string_view expression) {
    std::string script = "window.__SHELL_INTERNALS__.runCallback(";
    script.reserve(script.size() + expression.size() + 16);
    script += std::to_string(id);
    script += ", ";
    script += expression;
    script += ")";
    return script;
}

std::string outcome_script(InvocationOutcome outcome, std::uint32_t callback, std::uint32_t error) {
    if (auto* json = std::get_if<outcome::Json>(&outcome)) {
        return run_callback_script(callback, json_expression(std::move(json->text)));
    }
    if (auto* bytes = std::get_if<outcome::Bytes>(&outcome)) {
        return run_callback_script(callback, json_expression(bytes_as_json_array(bytes->bytes)));
    }
    const auto& failure = std::get<outcome::Failure>(outcome);
    return run_callback_script(error, json_expression(boost::json::serialize(failure.error)));
}

std::string console_error_script(std::string_view text) {
    return "console.error(" + boost::json::serialize(boost::json::string(text)) + ")";
}

}  // namespace kelto::host::bridge
