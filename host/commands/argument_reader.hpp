#pragma once
// The one way a command reads its arguments: keys of the call's JSON object, looked up by exact
// name, converted to typed values, every fault answered with the same invalid-arguments text.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>

#include "host/plugins/invocation.hpp"

namespace kelto::host::commands {

// How a fault in one value reads: "invalid type: string \"a\", expected u32".
std::string describe_value(const boost::json::value& value);
std::string invalid_type(const boost::json::value& value, std::string_view expected);
std::string invalid_value(const boost::json::value& value, std::string_view expected);

// Converts one JSON value to T; the error is the cause of the fault. Specialise it for a new
// argument type.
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

class ArgumentReader {
  public:
    // `command` is the name after "|". The body must outlive the reader.
    ArgumentReader(std::string_view command, const InvokeBody& body);

    template <class T>
    std::expected<T, std::string> required(std::string_view key) const {
        auto found = lookup(key);
        if (!found) {
            return std::unexpected(std::move(found).error());
        }
        if (*found == nullptr) {
            return std::unexpected(
                fault(key, "command " + command_ + " missing required key " + std::string(key)));
        }
        return convert<T>(key, **found);
    }

    // Missing and null both mean absent.
    template <class T>
    std::expected<std::optional<T>, std::string> optional(std::string_view key) const {
        auto found = lookup(key);
        if (!found) {
            return std::unexpected(std::move(found).error());
        }
        if (*found == nullptr) {
            return std::optional<T>();
        }
        auto value = convert<T>(key, **found);
        if (!value) {
            return std::unexpected(std::move(value).error());
        }
        return std::optional<T>(*std::move(value));
    }

    const std::string& command() const { return command_; }

    // "invalid args `KEY` for command `NAME`: CAUSE".
    std::string fault(std::string_view key, std::string_view cause) const;

  private:
    // The key's value, or null when it is missing or null; an error for a bytes payload.
    std::expected<const boost::json::value*, std::string> lookup(std::string_view key) const;

    template <class T>
    std::expected<T, std::string> convert(std::string_view key,
                                          const boost::json::value& value) const {
        auto converted = ArgumentType<T>::read(value);
        if (!converted) {
            return std::unexpected(fault(key, converted.error()));
        }
        return converted;
    }

    std::string command_;
    const InvokeBody& body_;
};

}  // namespace kelto::host::commands
