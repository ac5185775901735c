#pragma once
// Answers by script evaluation: the page's `runCallback` with an id and a value.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/core/invocation.hpp"

namespace kelto::host::bridge {

// Above this many bytes, an object or array goes in as JSON.parse('...'), which the engine reads
// faster than a literal.
inline constexpr std::size_t kInlineJsonLimit = 10240;
// The longest string the engine can hold is 2^30 - 2 characters.
inline constexpr std::size_t kLongestParseArgument = (std::size_t{1} << 30) - 2;

// The JSON text as a script expression: as is, or wrapped in JSON.parse when large.
std::string json_expression(std::string json);

std::string run_callback_script(std::uint32_t id, std::string_view expression);

// The call for an outcome: the error callback with the failure value, or the success callback
// with the JSON text or the bytes as an array of numbers. The same text as
// run_callback_script(id, json_expression(json)), built in one buffer.
std::string outcome_script(InvocationOutcome outcome, std::uint32_t callback, std::uint32_t error);

// console.error with the text as a string literal.
std::string console_error_script(std::string_view text);

}  // namespace kelto::host::bridge
