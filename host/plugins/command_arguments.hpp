#pragma once
// Reading a command's named arguments from the call's JSON payload, with the texts a page gets
// for a missing or malformed argument.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <type_traits>

#include <boost/json/value.hpp>

#include "host/plugins/invocation.hpp"

namespace kelto::host {

// How a fault names the offending value: "integer `5`", "string \"a\"", "map", ...
std::string describe_json_value(const boost::json::value& value);

// "invalid type: <value>, expected <what>"
std::string invalid_type(const boost::json::value& value, std::string_view expected);

// Causes for the common shapes; the value's own fault text on failure.
std::expected<std::uint32_t, std::string> json_to_u32(const boost::json::value& value);
std::expected<std::string, std::string> json_to_string(const boost::json::value& value);
std::expected<bool, std::string> json_to_bool(const boost::json::value& value);

class CommandArguments {
  public:
    // Borrows the call's command name and body; both must outlive this object.
    CommandArguments(std::string_view command, const InvokeBody& body)
        : command_(command), body_(body) {}
    explicit CommandArguments(const Invocation& call) : CommandArguments(call.command, call.body) {}

    // The value under `key`, or nullptr when the key is missing or null.
    std::expected<const boost::json::value*, std::string> optional(std::string_view key) const;
    // The value under `key`, null included (the converter then refuses it); missing is a fault.
    std::expected<const boost::json::value*, std::string> required(std::string_view key) const;

    // Reads a required argument with `convert`, whose failure text becomes the fault's cause.
    template <typename Convert>
    auto required_as(std::string_view key, Convert convert) const -> std::expected<
        typename std::invoke_result_t<Convert, const boost::json::value&>::value_type,
        std::string> {
        auto value = required(key);
        if (!value) {
            return std::unexpected(value.error());
        }
        auto converted = convert(**value);
        if (!converted) {
            return std::unexpected(fault(key, converted.error()));
        }
        return *std::move(converted);
    }

    // "invalid args `<key>` for command `<command>`: <cause>"
    std::string fault(std::string_view key, std::string_view cause) const;

  private:
    // The value under `key`, or nullptr when the key is missing.
    std::expected<const boost::json::value*, std::string> lookup(std::string_view key) const;

    std::string_view command_;
    const InvokeBody& body_;
};

}  // namespace kelto::host
