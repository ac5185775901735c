#pragma once
// Reading a command's named arguments from the call's JSON payload, with the texts a page gets
// for a missing or malformed argument. Every command family reads its arguments through this.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <boost/json/value.hpp>

#include "host/plugins/invocation.hpp"

namespace kelto::host {

// How a fault names the offending value: "integer `5`", "string \"a\"", "map", ...
std::string describe_json_value(const boost::json::value& value);

// "invalid type: <value>, expected <what>"
std::string invalid_type(const boost::json::value& value, std::string_view expected);
// "invalid value: <value>, expected <what>": the right type, out of range.
std::string invalid_value(const boost::json::value& value, std::string_view expected);

// Converts one JSON value to T; the error is the fault's cause. Specialise it for a new argument
// type.
template <class T>
struct ArgumentType;

template <>
struct ArgumentType<bool> {
    static std::expected<bool, std::string> read(const boost::json::value& value);
};
template <>
struct ArgumentType<std::string> {
    static std::expected<std::string, std::string> read(const boost::json::value& value);
};
template <>
struct ArgumentType<double> {
    static std::expected<double, std::string> read(const boost::json::value& value);
};
template <>
struct ArgumentType<std::uint8_t> {
    static std::expected<std::uint8_t, std::string> read(const boost::json::value& value);
};
template <>
struct ArgumentType<std::uint16_t> {
    static std::expected<std::uint16_t, std::string> read(const boost::json::value& value);
};
template <>
struct ArgumentType<std::uint32_t> {
    static std::expected<std::uint32_t, std::string> read(const boost::json::value& value);
};
template <>
struct ArgumentType<std::int32_t> {
    static std::expected<std::int32_t, std::string> read(const boost::json::value& value);
};

template <class T>
struct ArgumentType<std::vector<T>> {
    static std::expected<std::vector<T>, std::string> read(const boost::json::value& value) {
        const auto* array = value.if_array();
        if (array == nullptr) {
            return std::unexpected(invalid_type(value, "a sequence"));
        }
        std::vector<T> items;
        items.reserve(array->size());
        for (const auto& element : *array) {
            auto item = ArgumentType<T>::read(element);
            if (!item) {
                return std::unexpected(std::move(item).error());
            }
            items.push_back(*std::move(item));
        }
        return items;
    }
};

// Converters for `required_as`.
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

    // A required argument of type T.
    template <class T>
    std::expected<T, std::string> required(std::string_view key) const {
        return required_as(key, ArgumentType<T>::read);
    }

    // An optional argument of type T: missing and null are both absent.
    template <class T>
    std::expected<std::optional<T>, std::string> optional(std::string_view key) const {
        auto value = optional(key);
        if (!value) {
            return std::unexpected(value.error());
        }
        if (*value == nullptr) {
            return std::optional<T>();
        }
        auto converted = ArgumentType<T>::read(**value);
        if (!converted) {
            return std::unexpected(fault(key, converted.error()));
        }
        return std::optional<T>(*std::move(converted));
    }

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
