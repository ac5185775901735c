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

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "host/core/invocation.hpp"
#include "runtime/try.hpp"

namespace kelto::host {

// A value read from a payload, or the fault that stopped the read: the result of every reader.
template <class T>
using Read = std::expected<T, std::string>;

// How a fault names the offending value: "integer `5`", "string \"a\"", "map", ...
std::string describe_json_value(const boost::json::value& value);

// "invalid type: <value>, expected <what>"
std::string invalid_type(const boost::json::value& value, std::string_view expected);
// "invalid value: <value>, expected <what>": the right type, out of range.
std::string invalid_value(const boost::json::value& value, std::string_view expected);

// Every element of an array, each read by `read_one`; the first fault ends the read. Anything
// but an array is an invalid type, `expected` naming the sequence wanted.
template <class ReadOne>
auto read_sequence(const boost::json::value& value, std::string_view expected, ReadOne read_one)
    -> Read<std::vector<
        typename std::invoke_result_t<ReadOne&, const boost::json::value&>::value_type>> {
    const auto* array = value.if_array();
    if (array == nullptr) {
        return std::unexpected(invalid_type(value, expected));
    }
    std::vector<typename std::invoke_result_t<ReadOne&, const boost::json::value&>::value_type>
        items;
    items.reserve(array->size());
    for (const auto& element : *array) {
        KELTO_TRY(auto item, read_one(element));
        items.push_back(std::move(item));
    }
    return items;
}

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
        return read_sequence(value, "a sequence", ArgumentType<T>::read);
    }
};

// One JSON value as T.
template <class T>
Read<T> read_value(const boost::json::value& value) {
    return ArgumentType<T>::read(value);
}

// What a converter reads: V for a converter answering Read<V>.
template <class Convert>
using ConvertedType = typename std::invoke_result_t<Convert, const boost::json::value&>::value_type;

// Reads the fields of a JSON object inside an argument (payloads of payloads). Missing and null
// fields are both absent; faults are causes, which the argument's own fault then carries.
class PayloadFields {
  public:
    // Borrows `fields`, which must outlive this object.
    explicit PayloadFields(const boost::json::object& fields) : fields_(fields) {}
    // The fields of `value`, or "invalid type: ..., expected <what>".
    static Read<PayloadFields> of(const boost::json::value& value, std::string_view what);

    // The value under `key`, or nullptr when it is missing or null.
    const boost::json::value* find(std::string_view key) const;

    template <class Convert>
    Read<std::optional<ConvertedType<Convert>>> optional_as(std::string_view key,
                                                            Convert convert) const {
        const boost::json::value* found = find(key);
        if (found == nullptr) {
            return std::nullopt;
        }
        KELTO_TRY(auto converted, convert(*found));
        return std::optional<ConvertedType<Convert>>(std::move(converted));
    }
    template <class T>
    Read<std::optional<T>> optional(std::string_view key) const {
        return optional_as(key, read_value<T>);
    }
    // "missing field `<key>`" when absent.
    template <class Convert>
    Read<ConvertedType<Convert>> required_as(std::string_view key, Convert convert) const {
        KELTO_TRY(auto read, optional_as(key, convert));
        if (!read) {
            return std::unexpected(missing(key));
        }
        return *std::move(read);
    }
    template <class T>
    Read<T> required(std::string_view key) const {
        return required_as(key, read_value<T>);
    }

  private:
    static std::string missing(std::string_view key);

    const boost::json::object& fields_;
};

// Converters for `required_as`.
std::expected<std::uint32_t, std::string> json_to_u32(const boost::json::value& value);
std::expected<std::string, std::string> json_to_string(const boost::json::value& value);
std::expected<bool, std::string> json_to_bool(const boost::json::value& value);

class CommandArguments {
  public:
    // Borrows the call's command name and body; both must outlive this object. A body of JSON
    // text is made into a value here, once.
    CommandArguments(std::string_view command, const InvokeBody& body);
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
    Read<std::optional<T>> optional(std::string_view key) const {
        return optional_as(key, read_value<T>);
    }

    // Reads an optional argument with `convert`, whose failure text becomes the fault's cause.
    template <typename Convert>
    Read<std::optional<ConvertedType<Convert>>> optional_as(std::string_view key,
                                                            Convert convert) const {
        KELTO_TRY(const boost::json::value* value, optional(key));
        if (value == nullptr) {
            return std::nullopt;
        }
        auto converted = convert(*value);
        if (!converted) {
            return std::unexpected(fault(key, converted.error()));
        }
        return std::optional<ConvertedType<Convert>>(*std::move(converted));
    }

    // Reads a required argument with `convert`, whose failure text becomes the fault's cause.
    template <typename Convert>
    auto required_as(std::string_view key, Convert convert) const -> std::expected<
        typename std::invoke_result_t<Convert, const boost::json::value&>::value_type,
        std::string> {
        KELTO_TRY(const boost::json::value* const value, required(key));
        auto converted = convert(*value);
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
    // The value of a JSON-text body.
    std::optional<boost::json::value> parsed_;
};

}  // namespace kelto::host
