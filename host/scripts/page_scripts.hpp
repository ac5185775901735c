#pragma once
// The scripts placed into every document of a web view's main frame, in the order they run.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/json/value.hpp>

namespace kelto::host::scripts {

struct PluginPageScripts {
    std::string family;
    // The family's own script, if it brings one besides the built-in one for its name.
    std::optional<std::string> extra;
};

struct PageScriptSettings {
    std::string invoke_key;
    std::string window_label;
    std::string webview_label;
    boost::json::value pattern;
    bool freeze_prototype = false;
    bool zoom_hotkeys = false;
    // In registration order.
    std::vector<PluginPageScripts> plugins;
};

std::vector<std::string> page_scripts(const PageScriptSettings& settings);

// The names the page scripts share with the host's own scripts, as template values: the object
// of bridge internals ("internals") with its "run_callback" and "deliver_event" functions, the
// event listener registry ("listeners_object") and the event "dispatch_function". Every page
// script gets them.
const std::vector<std::pair<std::string, boost::json::value>>& page_wire_names();

// A script's text with every `__TEMPLATE_name__` replaced by the JSON text of its value. A name
// without a value is an error in the script, reported as such.
std::string fill_template(std::string_view text,
                          const std::vector<std::pair<std::string, boost::json::value>>& values);

}  // namespace kelto::host::scripts
