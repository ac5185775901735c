/*
 * Walks the members of one JSON object, one per call, keeping only a position in the caller's
 * text. Each call to next() steps over the separator, reads the name with the JSON library's
 * parser, then takes one of two paths: an array or object is measured by matching its brackets,
 * while a scalar goes through the parser, whose handler notes its kind and decoded value. Once the
 * closing brace has been passed with only white space after it, further calls give nothing. A
 * break in the walk leads to a reading of the whole text that words the fault; the scanner does
 * not remember a fault, so the caller must stop there.
 */
#include "host/bridge/json_scanner.hpp"

#include "host/bridge/json_space.hpp"

#include <bit>

#include <boost/json/basic_parser_impl.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelto::host::bridge {
namespace {

namespace json = boost::json;

// Notes the kind of one value and, at its top level, its string or integer; builds nothing else.
class ValueReader {
  public:
    // The parser requires these four limits of its handler; the largest size_t leaves it no size
    // to refuse.
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);

    // Resetting the parser does not reset its handler, so this comes before each text: it points
    // the results at a new member and clears a depth that a failed text may have left above zero.
    void start(JsonMember* member) {
        member_ = member;
        depth_ = 0;
    }

    bool on_document_begin(json::error_code&) { return true; }
    bool on_document_end(json::error_code&) { return true; }
    bool on_array_begin(json::error_code&) { return open(JsonKind::array); }
    bool on_array_end(std::size_t, json::error_code&) { return close(); }
    bool on_object_begin(json::error_code&) { return open(JsonKind::object); }
    bool on_object_end(std::size_t, json::error_code&) { return close(); }
    // A long or escaped string can arrive in several parts, the last through on_string, so parts
    // are appended and never assigned. At depth 0 this gives the string with its escapes decoded.
    bool on_string_part(json::string_view part, std::size_t, json::error_code&) {
        if (depth_ == 0) {
            member_->string.append(part.data(), part.size());
        }
        return true;
    }
    bool on_string(json::string_view part, std::size_t size, json::error_code& code) {
        if (depth_ == 0) {
            member_->kind = JsonKind::string;
        }
        return on_string_part(part, size, code);
    }
    bool on_key_part(json::string_view, std::size_t, json::error_code&) { return true; }
    bool on_key(json::string_view, std::size_t, json::error_code&) { return true; }
    bool on_number_part(json::string_view, json::error_code&) { return true; }
    // The parser reports here each integer that fits the signed type, so a non-negative one must
    // fill both fields: 5 sets both, -5 only the signed one. 9223372036854775808 goes to on_uint64
    // and sets only the unsigned one.
    bool on_int64(std::int64_t value, json::string_view, json::error_code&) {
        if (depth_ == 0) {
            member_->kind = JsonKind::number;
            member_->signed_value = value;
            if (value >= 0) {
                member_->unsigned_value = static_cast<std::uint64_t>(value);
            }
        }
        return true;
    }
    bool on_uint64(std::uint64_t value, json::string_view, json::error_code&) {
        if (depth_ == 0) {
            member_->kind = JsonKind::number;
            member_->unsigned_value = value;
        }
        return true;
    }
    bool on_double(double, json::string_view, json::error_code&) {
        return scalar(JsonKind::number);
    }
    bool on_bool(bool, json::error_code&) { return scalar(JsonKind::boolean); }
    bool on_null(json::error_code&) { return scalar(JsonKind::null); }
    bool on_comment_part(json::string_view, json::error_code&) { return true; }
    bool on_comment(json::string_view, json::error_code&) { return true; }

  private:
    // The depth before the increment decides, so for [[1]] only the outer bracket sets the kind.
    // Since next() measures containers by their brackets, this is reached only when fault() reads
    // a whole text.
    bool open(JsonKind kind) {
        if (depth_++ == 0) {
            member_->kind = kind;
        }
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }
    bool scalar(JsonKind kind) {
        if (depth_ == 0) {
            member_->kind = kind;
        }
        return true;
    }

    JsonMember* member_ = nullptr;
    std::size_t depth_ = 0;
};

using ValueParser = json::basic_parser<ValueReader>;

// Reads one value at the front of `text` into `member`: the characters taken, white space after
// it included, or none when the value is not whole and valid there.
std::optional<std::size_t> read_value(ValueParser& parser, std::string_view text,
                                      JsonMember& member) {
    parser.reset();
    parser.handler().start(&member);
    json::error_code code;
    // False says that no more text follows, which lets a number end at the end of the text and
    // makes a value cut short an error. Characters after a whole value are no error here; the
    // count shows where they start.
    const std::size_t taken = parser.write_some(false, text.data(), text.size(), code);
    if (code || !parser.done()) {
        return std::nullopt;
    }
    return taken;
}

// From `i`: the index of the first of the `wanted` characters, or the text's size. The text is
// looked at 16 bytes at a time: a payload's long runs between brackets and quotes cost little.
template <char... wanted>
std::size_t find_first_of(std::string_view text, std::size_t i) {
#if defined(__SSE2__)
    // `i` must not exceed the text's size, or this unsigned subtraction wraps and the load reads
    // out of bounds.
    while (text.size() - i >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(wanted)))), ...);
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (mask != 0) {
            // Bit k of the mask stands for byte k, so the lowest set bit is the first hit: a first
            // hit at byte 3 gives i + 3.
            return i + static_cast<std::size_t>(std::countr_zero(mask));
        }
        i += 16;
    }
#endif
    // The last 15 bytes or fewer, or the whole text where SSE2 is not available.
    while (i < text.size() && ((text[i] != wanted) && ...)) {
        ++i;
    }
    return i;
}

// From an opening bracket: the length of the array or object up to its matching bracket, or none
// when the brackets do not match. Only brackets and strings are looked at: the text between them
// is checked when the value is made.
std::optional<std::size_t> skip_container(std::string_view text) {
    // Brackets and strings outside strings, quotes and backslashes inside: everything else is
    // passed over.
    std::string closers;
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (true) {
        i = find_first_of<'"', '[', ']', '{', '}'>(text, i);
        if (i == size) {
            return std::nullopt;
        }
        const char c = text[i];
        if (c == '"') {
            // To the closing quote, past escaped characters.
            ++i;
            while (true) {
                // The step of two below can land one past the end when the text stops at a
                // backslash; this guard keeps find_first_of within its precondition.
                i = i < size ? find_first_of<'"', '\\'>(text, i) : size;
                if (i >= size) {
                    return std::nullopt;
                }
                if (text[i] == '"') {
                    break;
                }
                i += 2;
            }
        } else if (c == '[' || c == '{') {
            closers.push_back(c == '[' ? ']' : '}');
        } else {
            // The innermost open bracket must be the one closed: [} gives none.
            if (closers.empty() || closers.back() != c) {
                return std::nullopt;
            }
            closers.pop_back();
            if (closers.empty()) {
                return i + 1;
            }
        }
        ++i;
    }
}

}  // namespace

JsonObjectScanner::JsonObjectScanner(std::string_view text) : text_(text) {}

JsonScanFault JsonObjectScanner::fault() const {
    // Only a text that breaks off the walk is read again, whole, for the parser's own words.
    ValueParser parser(json::parse_options{});
    JsonMember ignored;
    parser.handler().start(&ignored);
    json::error_code code;
    // A whole value followed by more text stops early without an error: "{} x" takes 3 of 4
    // characters and becomes extra_data. "[1]" is taken whole, so the fault stays empty.
    const std::size_t taken = parser.write_some(false, text_.data(), text_.size(), code);
    if (!code && taken != text_.size()) {
        code = json::error::extra_data;
    }
    if (code) {
        return JsonScanFault{code};
    }
    return JsonScanFault{};
}

void JsonObjectScanner::skip_spaces() {
    while (position_ < text_.size() && is_json_space(text_[position_])) {
        ++position_;
    }
}

std::expected<std::optional<JsonMember>, JsonScanFault> JsonObjectScanner::finish() {
    skip_spaces();
    if (position_ != text_.size()) {
        return std::unexpected(fault());
    }
    closed_ = true;
    return std::nullopt;
}

std::expected<std::optional<JsonMember>, JsonScanFault> JsonObjectScanner::next() {
    if (closed_) {
        return std::nullopt;
    }
    const auto take = [this](char c) {
        if (position_ < text_.size() && text_[position_] == c) {
            ++position_;
            return true;
        }
        return false;
    };
    skip_spaces();
    if (!opened_) {
        if (!take('{')) {
            return std::unexpected(fault());
        }
        opened_ = true;
        skip_spaces();
        if (take('}')) {
            return finish();
        }
    } else if (take('}')) {
        return finish();
    } else if (!take(',')) {
        return std::unexpected(fault());
    } else {
        skip_spaces();
    }

    ValueParser parser(json::parse_options{});
    JsonMember key;
    // Checked first because read_value would accept any kind of value as a name. It also refuses a
    // comma before the closing brace, as in {"a":1,}.
    if (position_ >= text_.size() || text_[position_] != '"') {
        return std::unexpected(fault());
    }
    const auto key_size = read_value(parser, text_.substr(position_), key);
    if (!key_size) {
        return std::unexpected(fault());
    }
    position_ += *key_size;
    // No skip_spaces is needed: the key's length already includes the white space after it.
    if (!take(':')) {
        return std::unexpected(fault());
    }
    skip_spaces();
    JsonMember member;
    member.name = std::move(key.string);
    if (position_ < text_.size() && (text_[position_] == '[' || text_[position_] == '{')) {
        const auto size = skip_container(text_.substr(position_));
        if (!size) {
            return std::unexpected(fault());
        }
        member.kind = text_[position_] == '[' ? JsonKind::array : JsonKind::object;
        member.text = text_.substr(position_, *size);
        position_ += *size;
        skip_spaces();
        return member;
    }
    // Only the front of the rest is judged: for 12x the member 12 is given, and the next call
    // faults at the x, which is neither a comma nor a brace.
    const auto value_size = read_value(parser, text_.substr(position_), member);
    if (!value_size) {
        return std::unexpected(fault());
    }
    std::string_view value = text_.substr(position_, *value_size);
    // The length taken covers trailing white space, which the member's text must not show: "17 ,"
    // takes 3 characters, leaves "17" as text and the position at the comma. White space inside a
    // string is kept, as its text ends with a quote.
    while (!value.empty() && is_json_space(value.back())) {
        value.remove_suffix(1);
    }
    member.text = value;
    position_ += *value_size;
    return member;
}

}  // namespace kelto::host::bridge
