#pragma once
// Reads the members of a JSON object text one by one without building any of it as a tree: each
// member's value is handed over as its text, with strings and integers already read. A posted
// call is judged from a few small members before its payload, which may be large, is made into a
// value. Scalars are checked as JSON here; an array or object only as far as its brackets and
// strings go (skipping it costs a fraction of parsing it), the rest when it is made into a value.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <boost/system/error_code.hpp>

namespace kelto::host::bridge {

enum class JsonKind { null, boolean, number, string, array, object };

struct JsonMember {
    std::string name;
    JsonKind kind = JsonKind::null;
    // The value as written, without the white space around it.
    std::string_view text;
    // Strings only.
    std::string string;
    // Integers only; a number written with a fraction or exponent has neither.
    std::optional<std::uint64_t> unsigned_value;
    std::optional<std::int64_t> signed_value;
};

// The text is not JSON (`syntax` says why, as the JSON parser words it), or is JSON but not an
// object (`syntax` empty).
struct JsonScanFault {
    std::optional<boost::system::error_code> syntax;
};

class JsonObjectScanner {
  public:
    // `text` must outlive the scanner and the members it gives.
    explicit JsonObjectScanner(std::string_view text);

    // The next member, nothing after the last, or the fault of the text.
    std::expected<std::optional<JsonMember>, JsonScanFault> next();

  private:
    JsonScanFault fault() const;
    void skip_spaces();
    // After the closing brace: nothing but white space may follow.
    std::expected<std::optional<JsonMember>, JsonScanFault> finish();

    std::string_view text_;
    std::size_t position_ = 0;
    bool opened_ = false;
    bool closed_ = false;
};

}  // namespace kelto::host::bridge
