#pragma once
// Answers by script evaluation: the page's `runCallback` with an id and a value, or its
// `runCallbackPair` with both in one array.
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

// The run of callback `id` with a value given as JSON text. Inline, the text goes in as the
// value of runCallbackPair([id, value]), a call with one JSON argument, which the engine reads as
// data without compiling a script; wrapped in JSON.parse when large, the call is
// run_callback_script(id, json_expression(json)), built in one buffer.
std::string answer_script(std::uint32_t id, std::string_view json);

// The answer for an outcome: the error callback with the failure value, or the success callback
// with the JSON text or the bytes as an array of numbers.
std::string outcome_script(InvocationOutcome outcome, std::uint32_t callback, std::uint32_t error);

// console.error with the text as a string literal.
std::string console_error_script(std::string_view text);

}  // namespace kelto::host::bridge
