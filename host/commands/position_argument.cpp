#include "host/commands/position_argument.hpp"

#include "host/commands/command_arguments.hpp"
#include "runtime/try.hpp"

namespace kelto::host::commands {
namespace {

constexpr std::string_view kVariants = "unknown variant, expected `Physical` or `Logical`";

// The pair as an object with "x" and "y" or as a two-element array.
template <class T>
std::expected<std::pair<T, T>, std::string> read_pair(const boost::json::value& value) {
    const boost::json::value* x = nullptr;
    const boost::json::value* y = nullptr;
    if (const auto* array = value.if_array()) {
        if (array->size() != 2) {
            return std::unexpected("invalid length " + std::to_string(array->size()) +
                                   ", expected a pair [x, y]");
        }
        x = &(*array)[0];
        y = &(*array)[1];
    } else if (const auto* object = value.if_object()) {
        x = object->if_contains("x");
        y = object->if_contains("y");
        if (x == nullptr) {
            return std::unexpected(std::string("missing field `x`"));
        }
        if (y == nullptr) {
            return std::unexpected(std::string("missing field `y`"));
        }
    } else {
        return std::unexpected(invalid_type(value, "a position"));
    }
    KELTO_TRY(const T first, ArgumentType<T>::read(*x));
    KELTO_TRY(const T second, ArgumentType<T>::read(*y));
    return std::pair{first, second};
}

}  // namespace

std::expected<PositionArgument, std::string> read_position(const boost::json::value& value) {
    const auto* object = value.if_object();
    if (object == nullptr || object->size() != 1) {
        return std::unexpected(object == nullptr ? invalid_type(value, "a position")
                                                 : std::string(kVariants));
    }
    const auto& [name, inner] = *object->begin();
    if (name == "Physical") {
        KELTO_TRY(const auto pair, read_pair<std::int32_t>(inner));
        return platform::PhysicalPosition{pair.first, pair.second};
    }
    if (name == "Logical") {
        KELTO_TRY(const auto pair, read_pair<double>(inner));
        return platform::LogicalPosition{pair.first, pair.second};
    }
    return std::unexpected(std::string(kVariants));
}

platform::LogicalPosition to_logical(const PositionArgument& position, double scale_factor) {
    if (const auto* logical = std::get_if<platform::LogicalPosition>(&position)) {
        return *logical;
    }
    const auto& physical = std::get<platform::PhysicalPosition>(position);
    // A scale of zero, below zero or NaN fails the comparison and counts as 1, which keeps the
    // division finite. At scale 2 a physical x of 301 gives 150.5, as the division is done in
    // doubles.
    const double scale = scale_factor > 0 ? scale_factor : 1.0;
    return {physical.x / scale, physical.y / scale};
}

}  // namespace kelto::host::commands
