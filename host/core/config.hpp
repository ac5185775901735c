#pragma once
// The configuration record: compiled in, built once at start-up, read-only afterwards.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <boost/json/value.hpp>

#include "host/core/window_config.hpp"

namespace kelto::host {

struct IdentityConfig {
    // Recorded, no effect here: the host takes name and version from the package information.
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

// Security keys kept as the configuration's data but read by nothing on this platform: served
// pages get no policy from here and no policy rewriting, there is no local file protocol, the
// page scripts always take the brownfield pattern (no isolation frame is built), and the access
// list comes from its own table rather than from inline capabilities.
struct RecordedSecurityKeys {
    std::optional<ContentSecurityPolicy> csp;
    std::optional<ContentSecurityPolicy> dev_csp;
    DangerousDisableAssetCspModification disable_csp_modification = false;
    FileProtocolConfig file_protocol;
    SecurityPattern pattern = BrownfieldPattern{};
    std::vector<boost::json::value> inline_capabilities;
};

// The security keys the host reads; the rest are in `recorded`.
struct SecurityConfig {
    bool freeze_prototype = false;
    // Extra response headers for served pages, in the order they are sent.
    std::optional<std::vector<std::pair<std::string, std::string>>> headers;
    RecordedSecurityKeys recorded;
};

struct TrayIconConfig {
    std::string icon_path;
};

// Recorded, no effect here: no key of this section is read (there are no private macOS
// interfaces, no global page API object, no desktop application id from the identifier and no
// tray icon on this platform).
struct AppFlagsConfig {
    bool macos_private_api = false;
    bool with_global_page_api = false;
    bool enable_gtk_app_id = false;
    std::optional<TrayIconConfig> tray_icon;
};

// Packaging keys kept as the configuration's data; the running program reads none of them (the
// package is made by packaging/ from its own files).
struct RecordedBundleKeys {
    bool active = true;
    // Empty means all formats.
    std::vector<std::string> targets;
    std::vector<std::string> icons;
    std::optional<std::string> homepage;
    std::optional<std::string> license;
    std::optional<std::string> license_file;
    std::optional<std::string> category;
    std::optional<std::string> short_description;
    std::optional<std::string> long_description;
};

// The packaging keys the About item shows; the rest are in `recorded`.
struct BundleConfig {
    std::optional<std::string> publisher;
    std::optional<std::string> copyright;
    RecordedBundleKeys recorded;
};

// Recorded, no effect here: the build takes its settings from CMake, and the running program
// reads none of these.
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
