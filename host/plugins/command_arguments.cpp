/*
 * Looks up a command's arguments by key in its JSON payload, converts them to plain types and
 * words the errors. optional() and required() both build on lookup(), which returns an error, a
 * null pointer for an absent key, or a pointer into the stored payload. The conversions report
 * only what is wrong with a value; fault() adds the key and the command.
 */
#include "host/plugins/command_arguments.hpp"

#include <limits>

#include <boost/json/serialize.hpp>

namespace kelto::host {

// Scalars are shown with their value, arrays and objects only by type, so a large payload is not
// copied into a message. Strings are serialized, which adds quotes and escapes.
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
            return "floating point `" + boost::json::serialize(value) + "`";
        case boost::json::kind::string:
            return "string " + boost::json::serialize(value);
        case boost::json::kind::array:
            return "sequence";
        case boost::json::kind::object:
            return "map";
    }
    return "value";
}

// For `true` where a number is wanted, this gives "invalid type: boolean `true`, expected u32".
std::string invalid_type(const boost::json::value& value, std::string_view expected) {
    return "invalid type: " + describe_json_value(value) + ", expected " + std::string(expected);
}

// Boost.JSON stores integers as signed or unsigned, so both forms are range-checked. 4294967295
// passes; 4294967296 and -1 are reported as invalid values. A floating point number is an invalid
// type, even when it is whole.
std::expected<std::uint32_t, std::string> json_to_u32(const boost::json::value& value) {
    constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
    if (value.is_int64()) {
        const auto number = value.get_int64();
        if (number >= 0 && number <= kMax) {
            return static_cast<std::uint32_t>(number);
        }
        return std::unexpected("invalid value: " + describe_json_value(value) + ", expected u32");
    }
    if (value.is_uint64()) {
        const auto number = value.get_uint64();
        if (number <= kMax) {
            return static_cast<std::uint32_t>(number);
        }
        return std::unexpected("invalid value: " + describe_json_value(value) + ", expected u32");
    }
    return std::unexpected(invalid_type(value, "u32"));
}

std::expected<std::string, std::string> json_to_string(const boost::json::value& value) {
    if (!value.is_string()) {
        return std::unexpected(invalid_type(value, "a string"));
    }
    return std::string(value.get_string());
}

std::expected<bool, std::string> json_to_bool(const boost::json::value& value) {
    if (!value.is_bool()) {
        return std::unexpected(invalid_type(value, "a boolean"));
    }
    return value.get_bool();
}

std::expected<const boost::json::value*, std::string> CommandArguments::lookup(
    std::string_view key) const {
    const auto* json = std::get_if<boost::json::value>(&body_);
    if (json == nullptr) {
        return std::unexpected(fault(key, "command " + std::string(command_) +
                                              " expected a value for key " + std::string(key) +
                                              " but the IPC call used a bytes payload"));
    }
    // A payload that is not an object has no keys.
    const auto* object = json->if_object();
    return object == nullptr ? nullptr : object->if_contains(key);
}

// An explicit JSON null counts as absent, so callers test one null pointer for both cases. The
// error for a bytes payload still passes through.
std::expected<const boost::json::value*, std::string> CommandArguments::optional(
    std::string_view key) const {
    auto value = lookup(key);
    if (value && *value != nullptr && (*value)->is_null()) {
        return nullptr;
    }
    return value;
}

// Only a missing key is refused. An explicit JSON null is returned like any other value, and it is
// left to the conversion to accept or reject it.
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
