#pragma once
// The one way code passes a fault up from a std::expected: KELTO_TRY evaluates `expression`; on a
// fault it returns the error from the enclosing function (whose own error type must be made from
// it), otherwise it completes `target` (a declaration or an assignable place) with the value.
//     KELTO_TRY(const auto rid, args.required<std::uint32_t>("rid"));
//     KELTO_TRY(options.text, fields.optional<std::string>("text"));
// An expected without a value (std::expected<void, E>) is passed up by hand.
#include <expected>
#include <utility>

#define KELTO_TRY(target, expression) KELTO_TRY_WITH(KELTO_TRY_NAME(__LINE__), target, expression)
#define KELTO_TRY_NAME(line) KELTO_TRY_JOIN(kelto_read_, line)
#define KELTO_TRY_JOIN(a, b) a##b
#define KELTO_TRY_WITH(read, target, expression)         \
    auto read = (expression);                            \
    if (!read) {                                         \
        return std::unexpected(std::move(read).error()); \
    }                                                    \
    target = *std::move(read)
