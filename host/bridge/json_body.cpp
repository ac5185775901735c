/*
 * Decides how much of a JSON body a call needs and decodes it to that form: a parsed value, the
 * checked text, or only the verdict. Forms that need no value go through a check that builds none,
 * by a quick pass and, where that does not settle it, a parser whose handler discards its events.
 * JsonTextCheck gives the verdict for a body arriving in pieces: write them in order, then call
 * finish once.
 */
#include "host/bridge/json_body.hpp"

#include <optional>

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/parse.hpp>

#include "host/bridge/json_quick_check.hpp"
#include "host/bridge/json_space.hpp"

namespace kelto::host::bridge {
namespace {

namespace json = boost::json;

// Takes every event and keeps none: what is left is the parser's own checking.
struct DiscardingHandler {
    // The parser reads these limits from its handler; the largest size_t leaves lengths
    // unrestricted.
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);

    // Returning true lets parsing go on; false would stop it.
    bool on_document_begin(json::error_code&) { return true; }
    bool on_document_end(json::error_code&) { return true; }
    bool on_array_begin(json::error_code&) { return true; }
    bool on_array_end(std::size_t, json::error_code&) { return true; }
    bool on_object_begin(json::error_code&) { return true; }
    bool on_object_end(std::size_t, json::error_code&) { return true; }
    bool on_string_part(json::string_view, std::size_t, json::error_code&) { return true; }
    bool on_string(json::string_view, std::size_t, json::error_code&) { return true; }
    bool on_key_part(json::string_view, std::size_t, json::error_code&) { return true; }
    bool on_key(json::string_view, std::size_t, json::error_code&) { return true; }
    bool on_number_part(json::string_view, json::error_code&) { return true; }
    bool on_int64(std::int64_t, json::string_view, json::error_code&) { return true; }
    bool on_uint64(std::uint64_t, json::string_view, json::error_code&) { return true; }
    bool on_double(double, json::string_view, json::error_code&) { return true; }
    bool on_bool(bool, json::error_code&) { return true; }
    bool on_null(json::error_code&) { return true; }
    bool on_comment_part(json::string_view, json::error_code&) { return true; }
    bool on_comment(json::string_view, json::error_code&) { return true; }
};

// The same options `json::parse` uses, so that text passing here also parses there. The quick
// pass vouches for the common texts; the parser decides the rest and words every fault.
json::error_code check_json(std::string_view text) {
    // Only a valid verdict ends the check here; any other is no fault yet and goes to the parser.
    if (quick_json_check(text, json::parse_options{}.max_depth) == QuickJsonVerdict::valid) {
        return {};
    }
    json::basic_parser<DiscardingHandler> parser(json::parse_options{});
    json::error_code code;
    // False means no more input follows, so text that breaks off is a fault. The parser stops
    // after one complete document and its trailing space: for "{} x" it takes 3 of 4 bytes, which
    // becomes extra_data below.
    const std::size_t taken = parser.write_some(false, text.data(), text.size(), code);
    if (!code && taken != text.size()) {
        code = json::error::extra_data;
    }
    return code;
}

}  // namespace

struct JsonTextCheck::Parser {
    json::basic_parser<DiscardingHandler> parser{json::parse_options{}};
    // The first fault, kept until finish reports it.
    json::error_code code;
};

JsonTextCheck::JsonTextCheck() : parser_(std::make_unique<Parser>()) {}

// Defined here because the unique_ptr needs the complete Parser type to destroy it.
JsonTextCheck::~JsonTextCheck() = default;

// As the JSON library's own stream parser feeds its parser: what `json::parse` decides on the
// whole text.
void JsonTextCheck::write(std::string_view piece) {
    // After a fault the parser cannot go on, so later pieces are ignored and the first fault
    // stands.
    if (parser_->code) {
        return;
    }
    // True means more may follow, so a token split between pieces, such as "tr" and "ue", is
    // carried over to the next write.
    const std::size_t taken =
        parser_->parser.write_some(true, piece.data(), piece.size(), parser_->code);
    if (!parser_->code && taken != piece.size()) {
        parser_->code = json::error::extra_data;
    }
}

std::expected<void, std::string> JsonTextCheck::finish() {
    if (!parser_->code) {
        // An empty last write tells the parser that the input is over. Only now can a top-level
        // number such as 12 be known to be complete, and an unfinished or empty text become a
        // fault.
        parser_->parser.write_some(false, nullptr, 0, parser_->code);
    }
    if (parser_->code) {
        return std::unexpected(parser_->code.message());
    }
    return {};
}

JsonBodyForm json_body_form_for(const acl::Route& route, PayloadUse use) {
    // The target decides first: an application command gets text whatever `use` says.
    if (std::holds_alternative<acl::ApplicationTarget>(route.target)) {
        return JsonBodyForm::checked_text;
    }
    return use == PayloadUse::none ? JsonBodyForm::checked_only : JsonBodyForm::value;
}

namespace {

// The verdict, the value when one is wanted, or nothing yet for checked text.
std::optional<std::expected<InvokeBody, std::string>> decode_unless_kept(std::string_view text,
                                                                         JsonBodyForm form) {
    json::error_code code;
    if (form == JsonBodyForm::value) {
        auto value = json::parse(text, code);
        if (code) {
            return std::unexpected(code.message());
        }
        return InvokeBody(std::move(value));
    }
    code = check_json(text);
    if (code) {
        return std::unexpected(code.message());
    }
    if (form == JsonBodyForm::checked_only) {
        // The null value only marks success; nothing of the text is passed on.
        return InvokeBody(boost::json::value());
    }
    // The text is valid but still has to be kept, which is left to the two callers: one has a view
    // and must copy, the other owns the buffer.
    return std::nullopt;
}

}  // namespace

std::expected<InvokeBody, std::string> decode_json_body(std::string_view text, JsonBodyForm form) {
    if (auto decoded = decode_unless_kept(text, form)) {
        return std::move(*decoded);
    }
    return JsonText{std::string(without_json_space(text))};
}

std::expected<InvokeBody, std::string> decode_owned_json_body(std::string text, JsonBodyForm form) {
    if (auto decoded = decode_unless_kept(text, form)) {
        return std::move(*decoded);
    }
    // Trimmed in place: the handed-over buffer is kept, not copied.
    const auto trimmed = without_json_space(text);
    // Taken before the string changes, since `trimmed` points into it. With two spaces, "{}" and a
    // newline, front is 2: the resize to 4 drops the newline, then the erase drops the two spaces.
    // Erasing first would shift the text and make the resize length wrong.
    const auto front = static_cast<std::size_t>(trimmed.data() - text.data());
    text.resize(front + trimmed.size());
    text.erase(0, front);
    return JsonText{std::move(text)};
}

}  // namespace kelto::host::bridge
