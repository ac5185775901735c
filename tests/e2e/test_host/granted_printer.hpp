#pragma once
// Prints {"granted": [...]}, one line on standard output: every command the access list names that
// the bridge admits from a local page in window `label` and routes to a command family, judged as
// the bridge judges a real call. Engine tests check that they ask each one.
#include <string_view>

#include "host/app/application.hpp"

namespace kelto::test {

void print_granted_commands(host::Application& app, std::string_view label);

}  // namespace kelto::test
