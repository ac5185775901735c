/*
 * Finds out which commands a local page may run by asking the bridge itself, not by reading the
 * access rules. A made-up request for each allowed command goes through the bridge's judgment, and
 * the names that pass are gathered into one JSON line. The commands themselves are not invoked
 * here.
 */
#include "tests/e2e/test_host/granted_printer.hpp"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "host/acl/origin.hpp"
#include "host/bridge/bridge_dispatch.hpp"
#include "runtime/url.hpp"

namespace kelto::test {

void print_granted_commands(host::Application& app, std::string_view label) {
    auto origin = runtime::Url::parse(std::string(host::acl::kLocalContentAddress) + "/");
    if (!origin) {
        std::fprintf(stderr, "kelto_test_host: no local address: %s\n", origin.error().c_str());
        // Ends the whole host with status 2, as main returns for a bad option.
        std::exit(2);
    }
    // The label serves as both window and webview label, so the answer holds for a webview named
    // like its window.
    const host::bridge::Caller caller{.window_label = std::string(label),
                                      .webview_label = std::string(label)};
    boost::json::array granted;
    // Every command any capability allows; the judgment keeps the ones this page may run.
    for (const auto& [command, grants] : app.context().access_list.resolved.allowed) {
        // Only command, origin and key vary the request; callbacks are zero and the body and
        // headers empty.
        const host::bridge::InvocationRequest request{.command = command,
                                                      .callback = 0,
                                                      .error = 0,
                                                      .origin = *origin,
                                                      .body = {},
                                                      .headers = {},
                                                      .invoke_key = app.invoke_key()};
        const auto verdict = app.bridge().judge(request, caller);
        const auto* admitted = std::get_if<host::bridge::verdict::Admitted>(&verdict);
        // Being admitted is not enough: a command routed to another kind of target is left out.
        if (admitted != nullptr &&
            std::holds_alternative<host::acl::FamilyTarget>(admitted->route.target)) {
            granted.emplace_back(command);
        }
    }
    const boost::json::object line{{"granted", std::move(granted)}};
    std::printf("%s\n", boost::json::serialize(line).c_str());
    std::fflush(stdout);
}

}  // namespace kelto::test
