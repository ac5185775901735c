#pragma once
// The configuration record: compiled in, built once at start-up, read-only afterwards.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <boost/json/value.hpp>

#include "host/app/window_config.hpp"

namespace kelto::host {

struct IdentityConfig {
    std::optional<std::string> product_name;
    std::optional<std::string> version;
    std::string identifier;
};

// A policy is one text, or directive name -> sources.
using ContentSecurityPolicy = std::variant<std::string, std::map<std::string, std::string>>;

// false, or the directive names whose rewriting is switched off.
using DangerousDisableAssetCspModification = std::variant<bool, std::vector<std::string>>;

struct FileProtocolScope {
    // Either a plain list of allowed paths, or allow and deny lists.
    std::vector<std::string> allow;
    std::vector<std::string> deny;
    bool uses_deny_form = false;
};

struct FileProtocolConfig {
    bool enabled = false;
    FileProtocolScope scope;
};

struct BrownfieldPattern {};
struct IsolationPattern {
    std::string directory;
};
using SecurityPattern = std::variant<BrownfieldPattern, IsolationPattern>;

struct SecurityConfig {
    std::optional<ContentSecurityPolicy> csp;
    std::optional<ContentSecurityPolicy> dev_csp;
    bool freeze_prototype = false;
    DangerousDisableAssetCspModification disable_csp_modification = false;
    FileProtocolConfig file_protocol;
    SecurityPattern pattern = BrownfieldPattern{};
    std::vector<boost::json::value> inline_capabilities;
    // Extra response headers for served pages, in the order they are sent.
    std::optional<std::vector<std::pair<std::string, std::string>>> headers;
};

struct TrayIconConfig {
    std::string icon_path;
};

struct AppFlagsConfig {
    bool macos_private_api = false;
    bool with_global_page_api = false;
    bool enable_gtk_app_id = false;
    std::optional<TrayIconConfig> tray_icon;
};

struct BundleConfig {
    bool active = true;
    // Empty means all formats.
    std::vector<std::string> targets;
    std::vector<std::string> icons;
    std::optional<std::string> publisher;
    std::optional<std::string> homepage;
    std::optional<std::string> copyright;
    std::optional<std::string> license;
    std::optional<std::string> license_file;
    std::optional<std::string> category;
    std::optional<std::string> short_description;
    std::optional<std::string> long_description;
};

struct BuildConfig {
    // The folder whose files become the embedded assets.
    std::string front_end_directory;
    std::optional<std::string> development_server_address;
    // Commands run before development, a build and packaging.
    std::optional<std::string> before_development_command;
    std::optional<std::string> before_build_command;
    std::optional<std::string> before_packaging_command;
    std::optional<std::string> runner;
    std::vector<std::string> features;
    std::vector<std::string> additional_watch_folders;
};

struct Config {
    IdentityConfig identity;
    std::vector<WindowConfig> windows;
    SecurityConfig security;
    AppFlagsConfig app;
    BundleConfig bundle;
    BuildConfig build;
    // Command family name -> its settings (the "plugins" entry).
    std::map<std::string, boost::json::value, std::less<>> plugins;
};

}  // namespace kelto::host
