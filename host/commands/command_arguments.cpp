/*
 * Reads typed values out of a call's payload and words the faults. `CommandArguments` settles
 * where the JSON value is, `lookup` finds a key in it, and `optional` and `required` decide what a
 * missing key or a null means. The `ArgumentType` readers then convert the value and return only a
 * cause, which `fault` wraps with the key and the command. `PayloadFields` does the same for
 * nested objects but leaves its causes unwrapped, so that the outer argument wraps them once.
 */
#include "host/commands/command_arguments.hpp"

#include <array>
#include <charconv>
#include <limits>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace kelto::host {
namespace {

// The shortest text that reads back as the same number, with ".0" on whole numbers.
std::string float_text(double number) {
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the buffer is large enough and the result's error code is not consulted.
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    std::string text(buffer.data(), written.ptr);
    // The set holds the point, the exponent marks and letters found in "inf" and "nan". 5 is
    // written as "5" and becomes "5.0", while "1e+30" and "inf" stay as they are.
    if (text.find_first_of(".eEni") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// Any JSON integer that fits the target type; floats are refused as the wrong type.
template <class T>
std::expected<T, std::string> read_integer(const boost::json::value& value,
                                           std::string_view expected) {
    // Boost.JSON stores an integer as either int64 or uint64, and its parser uses uint64 just for
    // values too large for int64, so both kinds have to be tried.
    if (const auto* number = value.if_int64()) {
        // The lower bound is compared signed and the upper one unsigned. The test for a positive
        // number keeps negatives out of the unsigned cast, where -1 would become a huge value and
        // be refused for an i32. For a u8, 255 passes, while 256 and -1 are invalid values.
        if (*number < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (*number > 0 &&
             static_cast<std::uint64_t>(*number) > std::uint64_t{std::numeric_limits<T>::max()})) {
            return std::unexpected(invalid_value(value, expected));
        }
        return static_cast<T>(*number);
    }
    if (const auto* number = value.if_uint64()) {
        if (*number > std::uint64_t{std::numeric_limits<T>::max()}) {
            return std::unexpected(invalid_value(value, expected));
        }
        return static_cast<T>(*number);
    }
    return std::unexpected(invalid_type(value, expected));
}

}  // namespace

std::string describe_json_value(const boost::json::value& value) {
    switch (value.kind()) {
        case boost::json::kind::null:
            return "null";
        case boost::json::kind::bool_:
            return value.get_bool() ? "boolean `true`" : "boolean `false`";
        case boost::json::kind::int64:
            return "integer `" + std::to_string(value.get_int64()) + "`";
        case boost::json::kind::uint64:
            return "integer `" + std::to_string(value.get_uint64()) + "`";
        case boost::json::kind::double_:
            return "floating point `" + float_text(value.get_double()) + "`";
        case boost::json::kind::string:
            // Serializing adds the quotes and escapes inner quotes and control characters, so the
            // text stays readable within the message.
            return "string " + boost::json::serialize(value);
        case boost::json::kind::array:
            return "sequence";
        case boost::json::kind::object:
            return "map";
    }
    // Reached only by a kind outside the cases above; it gives every path a return value.
    return "value";
}

std::string invalid_type(const boost::json::value& value, std::string_view expected) {
    return "invalid type: " + describe_json_value(value) + ", expected " + std::string(expected);
}

std::string invalid_value(const boost::json::value& value, std::string_view expected) {
    return "invalid value: " + describe_json_value(value) + ", expected " + std::string(expected);
}

std::expected<bool, std::string> ArgumentType<bool>::read(const boost::json::value& value) {
    if (const auto* flag = value.if_bool()) {
        return *flag;
    }
    return std::unexpected(invalid_type(value, "a boolean"));
}

std::expected<std::string, std::string> ArgumentType<std::string>::read(
    const boost::json::value& value) {
    if (const auto* text = value.if_string()) {
        return std::string(*text);
    }
    return std::unexpected(invalid_type(value, "a string"));
}

std::expected<double, std::string> ArgumentType<double>::read(const boost::json::value& value) {
    if (const auto* number = value.if_double()) {
        return *number;
    }
    // A whole number such as 5 is stored as an integer, so a reader for doubles has to take
    // integers too. Beyond 2^53 the conversion may round: 9007199254740993 becomes
    // 9007199254740992.
    if (const auto* number = value.if_int64()) {
        return static_cast<double>(*number);
    }
    if (const auto* number = value.if_uint64()) {
        return static_cast<double>(*number);
    }
    return std::unexpected(invalid_type(value, "f64"));
}

std::expected<std::uint8_t, std::string> ArgumentType<std::uint8_t>::read(
    const boost::json::value& value) {
    return read_integer<std::uint8_t>(value, "u8");
}

std::expected<std::uint16_t, std::string> ArgumentType<std::uint16_t>::read(
    const boost::json::value& value) {
    return read_integer<std::uint16_t>(value, "u16");
}

std::expected<std::uint32_t, std::string> ArgumentType<std::uint32_t>::read(
    const boost::json::value& value) {
    return read_integer<std::uint32_t>(value, "u32");
}

std::expected<std::int32_t, std::string> ArgumentType<std::int32_t>::read(
    const boost::json::value& value) {
    return read_integer<std::int32_t>(value, "i32");
}

std::expected<std::uint32_t, std::string> json_to_u32(const boost::json::value& value) {
    return ArgumentType<std::uint32_t>::read(value);
}

std::expected<std::string, std::string> json_to_string(const boost::json::value& value) {
    return ArgumentType<std::string>::read(value);
}

std::expected<bool, std::string> json_to_bool(const boost::json::value& value) {
    // `get_bool` requires a value of that kind, so the check has to come first.
    if (!value.is_bool()) {
        return std::unexpected(invalid_type(value, "a boolean"));
    }
    return value.get_bool();
}

// The result refers to the object inside `value` and copies nothing, so `value` must stay alive
// while the fields are read.
Read<PayloadFields> PayloadFields::of(const boost::json::value& value, std::string_view what) {
    const auto* fields = value.if_object();
    if (fields == nullptr) {
        return std::unexpected(invalid_type(value, what));
    }
    return PayloadFields(*fields);
}

// Because null counts as absent here, a required field holding null is reported as missing.
// `CommandArguments::required` differs: it passes the null on to the converter.
const boost::json::value* PayloadFields::find(std::string_view key) const {
    const boost::json::value* found = fields_.if_contains(key);
    return found != nullptr && !found->is_null() ? found : nullptr;
}

std::string PayloadFields::missing(std::string_view key) {
    return "missing field `" + std::string(key) + "`";
}

CommandArguments::CommandArguments(std::string_view command, const InvokeBody& body)
    : command_(command), body_(body) {
    if (const auto* text = std::get_if<JsonText>(&body)) {
        // The transport checked the text; should it fail anyway, the body reads as empty.
        boost::system::error_code code;
        // This overload reports bad syntax through `code` instead of throwing and then yields
        // null, which `lookup` treats as a payload without keys.
        parsed_ = boost::json::parse(text->text, code);
    }
}

std::expected<const boost::json::value*, std::string> CommandArguments::lookup(
    std::string_view key) const {
    // With a text body the variant holds no JSON value, so the parsed copy is tried first. The
    // pointer is null only when the body is neither text nor a value. Pointers handed out lead
    // into `parsed_` or the borrowed body and last no longer than those.
    const auto* json = parsed_ ? &*parsed_ : std::get_if<boost::json::value>(&body_);
    if (json == nullptr) {
        return std::unexpected(fault(key, "command " + std::string(command_) +
                                              " expected a value for key " + std::string(key) +
                                              " but the IPC call used a bytes payload"));
    }
    // A payload that is not an object has no keys.
    const auto* object = json->if_object();
    return object == nullptr ? nullptr : object->if_contains(key);
}

// A bytes payload is a fault here as well, not an absent argument, since the error from `lookup`
// passes through unchanged.
std::expected<const boost::json::value*, std::string> CommandArguments::optional(
    std::string_view key) const {
    auto value = lookup(key);
    if (value && *value != nullptr && (*value)->is_null()) {
        return nullptr;
    }
    return value;
}

// Only a missing key is refused. With {"a": null}, reading "a" as a bool gets past this point and
// fails in the converter with "invalid type: null, expected a boolean".
std::expected<const boost::json::value*, std::string> CommandArguments::required(
    std::string_view key) const {
    auto value = lookup(key);
    if (value && *value == nullptr) {
        return std::unexpected(fault(
            key, "command " + std::string(command_) + " missing required key " + std::string(key)));
    }
    return value;
}

std::string CommandArguments::fault(std::string_view key, std::string_view cause) const {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command_) +
           "`: " + std::string(cause);
}

}  // namespace kelto::host
