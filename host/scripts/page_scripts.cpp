#include "host/scripts/page_scripts.hpp"

#include <stdexcept>

#include "host/core/bridge_protocol.hpp"
#include "host/scripts/embedded_scripts.hpp"
#include "host/scripts/script_template.hpp"

namespace kelto::host::scripts {
namespace {

using Values = std::vector<std::pair<std::string, boost::json::value>>;

// The page's registry of event listeners and its function that hands an emission to them; the
// host's event scripts reach them through page_wire_names().
constexpr std::string_view kListenersObject = "__internal_unstable_listeners_object_id__";
constexpr std::string_view kDispatchFunction = "__internal_unstable_listeners_function_id__";

std::string script(std::string_view file_name, Values values = {}) {
    const auto text = embedded_script(file_name);
    if (!text) {
        throw std::logic_error("no embedded page script " + std::string(file_name));
    }
    // Appended behind the caller's values. The template takes the first entry that matches a name,
    // so a caller's value would win over a shared one of the same name.
    values.insert(values.end(), page_wire_names().begin(), page_wire_names().end());
    return fill_template(*text, values);
}

std::optional<std::string> builtin_plugin_script(std::string_view family) {
    if (family == "path") {
        // Values go in as JSON text, so ":" arrives with its quotes and the template must not add
        // its own.
        return script("path_plugin.js", {{"path_separator", "/"}, {"path_delimiter", ":"}});
    }
    if (family == "event") {
        return script("event_plugin.js");
    }
    if (family == "window") {
        return script("window_plugin.js");
    }
    if (family == "webview") {
        return script("webview_plugin.js");
    }
    // An unknown family is no error: page_scripts() then adds just the plugin's extra script, if
    // there is one.
    return std::nullopt;
}

// The transport's names on the wire, from their one definition.
Values invoke_values(const std::string& invoke_key) {
    const auto text = [](std::string_view value) { return boost::json::string(value); };
    return {{"invoke_key", text(invoke_key)},
            {"bridge_scheme", text(bridge::kBridgeScheme)},
            {"invoke_key_header", text(bridge::kInvokeKeyHeader)},
            {"callback_header", text(bridge::kCallbackHeader)},
            {"error_header", text(bridge::kErrorHeader)},
            {"response_header", text(bridge::kResponseHeader)},
            {"invoke_key_field", text(bridge::kInvokeKeyField)},
            {"json_type", text(bridge::kJsonType)},
            {"bytes_type", text(bridge::kBytesType)}};
}

// One function expression, run at once.
std::string core_bundle(const PageScriptSettings& settings) {
    // The parts share one function scope, so their function and var declarations see each other
    // but stay off the global object. They are joined without a separator: a part ending in a "//"
    // line without a newline would swallow the start of the next.
    std::string bundle = "(function () {\n";
    // Goes first in the bundle, so it runs ahead of the other parts, though after the four scripts
    // that page_scripts() lists earlier.
    if (settings.freeze_prototype) {
        bundle += script("freeze_prototype.js");
    }
    bundle += script("pattern.js", {{"pattern", settings.pattern}});
    bundle += script("ipc_pattern.js");
    bundle += script("core.js");
    bundle += script("event_dispatch.js");
    bundle += "})();\n";
    return bundle;
}

}  // namespace

const std::vector<std::pair<std::string, boost::json::value>>& page_wire_names() {
    static const Values names = [] {
        const auto text = [](std::string_view value) { return boost::json::string(value); };
        return Values{{"internals", text(bridge::kInternalsObject)},
                      {"run_callback", text(bridge::kRunCallbackFunction)},
                      {"run_callback_pair", text(bridge::kRunCallbackPairFunction)},
                      {"deliver_event", text(bridge::kDeliverEventFunction)},
                      {"listeners_object", text(kListenersObject)},
                      {"dispatch_function", text(kDispatchFunction)}};
    }();
    return names;
}

std::string fill_template(std::string_view text, const Values& values) {
    // Without holes the template is a single piece, and fill() with no values returns it; 0
    // because nothing is added to the reservation.
    return ScriptTemplate(text, values).fill(0);
}

std::vector<std::string> page_scripts(const PageScriptSettings& settings) {
    std::vector<std::string> scripts;
    scripts.push_back(script("ipc_channel.js",
                             {{"handler_name", boost::json::string(bridge::kMessageHandlerName)}}));
    scripts.push_back(script("bridge_root.js"));
    scripts.push_back(script("invoke.js", invoke_values(settings.invoke_key)));
    scripts.push_back(
        script("metadata.js", {{"window_label", boost::json::string(settings.window_label)},
                               {"webview_label", boost::json::string(settings.webview_label)}}));
    scripts.push_back(core_bundle(settings));
    for (const auto& plugin : settings.plugins) {
        // The built-in script comes before the plugin's own, which can therefore use what the
        // built-in one sets up.
        if (auto builtin = builtin_plugin_script(plugin.family)) {
            scripts.push_back(*std::move(builtin));
        }
        if (plugin.extra) {
            scripts.push_back(*plugin.extra);
        }
    }
    if (settings.zoom_hotkeys) {
        scripts.push_back(script("zoom_hotkeys.js"));
    }
    return scripts;
}

}  // namespace kelto::host::scripts
