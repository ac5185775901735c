#pragma once
// What the host needs from a windowing system and web engine. Every call is made on the main
// thread except where a comment says otherwise. Objects of the window system and the engine are
// touched and released on the main thread only; a platform object that other threads may hold
// (SchemeRequest) hands its engine objects back to the main thread for release.
#include <array>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/appearance.hpp"
#include "platform/geometry.hpp"
#include "platform/throttling_policy.hpp"
#include "runtime/http_message.hpp"
#include "runtime/rgba_image.hpp"

namespace kelto::platform {

struct Monitor {
    // Empty when the system names none.
    std::string name;
    PhysicalPosition position;
    PhysicalSize size;
    // The monitor without panels and docks.
    PhysicalPosition work_position;
    PhysicalSize work_size;
    double scale_factor = 1.0;
    bool primary = false;
};

// A window as the window system reports it now. Positions are screen coordinates; positions and
// sizes are physical pixels.
struct WindowState {
    std::string title;
    double scale_factor = 1.0;
    // The content area (inner) and the frame around it (outer).
    PhysicalPosition inner_position;
    PhysicalSize inner_size;
    PhysicalPosition outer_position;
    PhysicalSize outer_size;
    // The web view within the content area.
    PhysicalPosition webview_position;
    PhysicalSize webview_size;
    bool fullscreen = false;
    bool minimized = false;
    bool maximized = false;
    bool focused = false;
    bool decorated = true;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool visible = true;
    bool enabled = true;
    bool always_on_top = false;
    Theme theme = Theme::light;
};

// The pointer, in physical pixels of the screen space.
struct CursorPosition {
    double x = 0;
    double y = 0;
    bool operator==(const CursorPosition&) const = default;
};

// The user's standard folders and the application's resource folder, absent where the system
// names none.
struct StandardFolders {
    std::optional<std::string> home;
    std::optional<std::string> cache;
    std::optional<std::string> config;
    std::optional<std::string> data;
    std::optional<std::string> state;
    std::optional<std::string> temp;
    std::optional<std::string> music;
    std::optional<std::string> documents;
    std::optional<std::string> downloads;
    std::optional<std::string> pictures;
    std::optional<std::string> public_share;
    std::optional<std::string> videos;
    std::optional<std::string> desktop;
    std::optional<std::string> resources;
};

// Native window changes, already filtered to the ones the host cares about.
namespace window_event {
struct CloseRequested {};
struct Destroyed {};
struct Resized {
    PhysicalSize size;  // the web view's size
};
struct Moved {
    PhysicalPosition position;
};
struct Focused {
    bool focused = false;
};
struct ScaleFactorChanged {
    double scale_factor = 1.0;
    PhysicalSize size;
};
struct ThemeChanged {
    Theme theme = Theme::light;
};
}  // namespace window_event

// A drag over the web view, taken over before the page sees it. Positions are the pointer in
// whole points (truncated) from the web view's top-left corner; paths are absolute file-system
// paths, empty when the drag carries no files (for example a drag within the page). A drag ends
// with either Drop or Leave, never both.
namespace drag_drop {
struct Position {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Position&) const = default;
};
struct Enter {
    std::vector<std::string> paths{};
    Position position{};
    bool operator==(const Enter&) const = default;
};
struct Over {
    Position position{};
    bool operator==(const Over&) const = default;
};
struct Drop {
    std::vector<std::string> paths{};
    Position position{};
    bool operator==(const Drop&) const = default;
};
struct Leave {
    bool operator==(const Leave&) const = default;
};
}  // namespace drag_drop
using DragDropEvent =
    std::variant<drag_drop::Enter, drag_drop::Over, drag_drop::Drop, drag_drop::Leave>;

namespace window_event {
struct DragDrop {
    DragDropEvent stage{};
};
}  // namespace window_event

using WindowEvent =
    std::variant<window_event::CloseRequested, window_event::Destroyed, window_event::Resized,
                 window_event::Moved, window_event::Focused, window_event::ScaleFactorChanged,
                 window_event::ThemeChanged, window_event::DragDrop>;

// Pixels that never change once made, shared by every holder instead of copied.
using SharedPixels = std::shared_ptr<const runtime::RgbaImage>;

struct WindowSpec {
    std::string title;
    LogicalSize content_size;
    std::optional<LogicalSize> min_content_size;
    std::optional<LogicalSize> max_content_size;
    // Without a position the window system centres the window.
    std::optional<LogicalPosition> position;
    bool resizable = true;
    bool minimizable = true;
    bool maximizable = true;
    bool closable = true;
    bool decorations = true;
    bool always_on_top = false;
    bool always_on_bottom = false;
    bool visible_on_all_workspaces = false;
    bool skip_taskbar = false;
    bool fullscreen = false;
    bool maximized = false;
    bool visible = true;
    bool focus = true;
    bool focusable = true;
    bool hidden_title = false;
    std::optional<Rgba> background_color;
    std::optional<Theme> theme;
    std::optional<runtime::RgbaImage> icon;
    // The same picture at other sizes, for the desktop to pick the one it draws.
    std::vector<SharedPixels> icon_sizes;
    // Drags over the web view go to the host (DragDrop window events) instead of the page.
    bool drag_drop_enabled = true;
    // A click on the inactive window also reaches the page; otherwise it only activates.
    bool accept_first_mouse = false;
};

// Where a web view keeps cookies, storage and caches.
namespace data_store {
// The application's own persistent store.
struct Default {};
// Nothing survives the web view.
struct Ephemeral {};
// A persistent store of its own, apart from the default one.
struct Identified {
    std::array<std::uint8_t, 16> id{};
};
}  // namespace data_store
using DataStore = std::variant<data_store::Default, data_store::Ephemeral, data_store::Identified>;

struct WebViewSpec {
    std::string url;
    std::optional<std::string> user_agent;
    DataStore data_store = data_store::Default{};
    bool javascript_disabled = false;
    std::optional<Rgba> background_color;
    std::optional<ThrottlingPolicy> throttling;
    std::optional<std::string> proxy_url;
    // Custom schemes answered by WebViewObserver::on_scheme_request.
    std::vector<std::string> schemes;
    // Run at document start, in the main frame only, in this order.
    std::vector<std::string> user_scripts;
    // Name of the host's message handler; none when empty. Only the main frame's page scripts
    // reach it: they post a text by dispatching at their document a CustomEvent of this type
    // with the text as its detail. Letters, digits and "_" only.
    std::string message_handler_name;
};

// One request of a custom scheme, read from the engine only as far as the handler asks.
class SchemeRequest {
  public:
    // Any thread: a request released off the main thread has its engine objects released on the
    // main thread (or deliberately leaked once the main loop has ended). A request released
    // without an answer is finished with a load error, so the engine lets go of it and its body
    // at once; the page's fetch rejects and no answer reaches it.
    virtual ~SchemeRequest() = default;

    // Any thread; the full request URL, valid while this request lives. Not copied.
    virtual std::string_view url() const = 0;
    // Main thread, as are the other readers below.
    virtual std::string method() const = 0;
    virtual runtime::HttpHeaders headers() const = 0;
    // The first value of the header of that name (case-insensitive), if present.
    virtual std::optional<std::string> header(std::string_view name) const = 0;

    using BodyRead = std::expected<std::vector<std::uint8_t>, std::string>;
    // What a body past the limit is answered with, whichever way it came.
    static std::string body_limit_fault(std::size_t limit) {
        return "request body larger than the limit of " + std::to_string(limit) + " bytes";
    }
    // Reads the body once, in pieces between other main-loop work, straight into the result;
    // `done` is called once on the main thread, possibly before this returns. A body of more
    // than `limit` bytes is not read past the limit: the error says so. A second read gives an
    // empty body.
    virtual void read_body(std::size_t limit, std::function<void(BodyRead)> done) = 0;
    // As `read_body`, for a body that is looked at but not kept: each piece is valid only during
    // its `on_piece` call, and no more than one piece is held at a time. `done` gets the fault,
    // or nothing once the last piece has been handed over.
    using PieceSink = std::function<void(std::span<const std::uint8_t> piece)>;
    using BodyScan = std::expected<void, std::string>;
    virtual void scan_body(std::size_t limit, PieceSink on_piece,
                           std::function<void(BodyScan)> done) = 0;

    // Main thread only; at most once. The body is handed to the engine without copying. An answer
    // to a request that the web view has cancelled, or whose web view is gone, is dropped
    // silently.
    virtual void respond(runtime::HttpResponse response) = 0;
};

class WebViewObserver {
  public:
    virtual ~WebViewObserver() = default;
    virtual void on_scheme_request(std::string_view scheme,
                                   std::shared_ptr<SchemeRequest> request) = 0;
    // The first byte of a new document has arrived for the main frame.
    virtual void on_load_committed() = 0;
    // `text` is valid only during the call: it is the engine's own string, not copied.
    virtual void on_script_message(std::string_view text, std::string frame_url) = 0;
};

// How an evaluated script ended: nothing on success, the engine's message when it threw or could
// not run.
using ScriptResult = std::expected<void, std::string>;
using ScriptResultCallback = std::function<void(ScriptResult)>;

class WebView {
  public:
    virtual ~WebView() = default;
    // Runs now in the main frame's current document. `on_done`, when given, is called once on the
    // main thread when the script has finished, possibly after the window is gone.
    virtual void evaluate_script(std::string_view script, ScriptResultCallback on_done = {}) = 0;
    virtual void load_url(std::string_view url) = 0;
    virtual std::string url() const = 0;
};

// What choosing a menu entry does. `raise_event` entries are reported to the MenuObserver; the
// others are carried out by the platform on the window whose menu was used (its focused web view
// for the editing actions), except `quit`, which is reported too.
enum class MenuAction {
    raise_event,
    copy,
    cut,
    paste,
    select_all,
    undo,
    redo,
    minimize,
    zoom,
    fullscreen,
    hide,
    hide_others,
    show_all,
    close_window,
    quit,
    about,
    services,
    bring_all_to_front,
};

// A keyboard shortcut; `key` is a name such as "Z", "7", "F5", "Space", "Plus" or ",".
struct MenuAccelerator {
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool super = false;
    std::string key{};
    bool operator==(const MenuAccelerator&) const = default;
};

// Shown by the About action; absent fields are left out.
struct AboutInfo {
    std::optional<std::string> name{};
    std::optional<std::string> version{};
    std::optional<std::string> short_version{};
    std::vector<std::string> authors{};
    std::optional<std::string> comments{};
    std::optional<std::string> copyright{};
    std::optional<std::string> license{};
    std::optional<std::string> website{};
    std::optional<std::string> website_label{};
    std::optional<std::string> credits{};
    SharedPixels icon{};  // none: the window's icon
};

// An icon of the desktop's icon theme, by its themed name ("list-add", "folder", ...), or pixels.
struct NamedIcon {
    std::string name{};
    bool operator==(const NamedIcon&) const = default;
};
using MenuIcon = std::variant<NamedIcon, SharedPixels>;

struct MenuEntry {
    enum class Type { submenu, separator, item, check, icon };
    // What the desktop adds to a submenu: the list of open windows, or the help conventions.
    enum class Role { none, windows, help };
    Type type = Type::item;
    Role role = Role::none;  // submenus only
    // Reported back to the MenuObserver when the entry is chosen.
    std::uint64_t handle = 0;
    std::string label{};  // as displayed
    bool enabled = true;
    bool checked = false;
    MenuAction action = MenuAction::raise_event;
    std::optional<MenuAccelerator> accelerator{};
    std::optional<MenuIcon> icon{};
    std::optional<AboutInfo> about{};
    std::vector<MenuEntry> children{};  // submenus only
};

class MenuObserver {
  public:
    virtual ~MenuObserver() = default;
    // An entry with MenuAction::raise_event was chosen; a check entry has already flipped its
    // mark on screen.
    virtual void on_menu_activated(std::uint64_t handle) = 0;
    virtual void on_quit_requested() = 0;
};

class WindowObserver {
  public:
    virtual ~WindowObserver() = default;
    virtual void on_window_event(const WindowEvent& event) = 0;
};

class Window {
  public:
    virtual ~Window() = default;
    virtual WebView& webview() = 0;
    // Drops the native window; a Destroyed event follows.
    virtual void destroy() = 0;
    virtual double scale_factor() const = 0;
    virtual WindowState state() const = 0;
    // The monitor that holds most of the window; none when the system knows no monitor.
    virtual std::optional<Monitor> current_monitor() const = 0;
    virtual void set_maximized(bool maximized) = 0;
    // Brings the shown window to the front with the focus, as the user's request to see the
    // application again; a window that is not shown is left as it is.
    virtual void present() = 0;
    // Shows `entries` as this window's own menu bar, in place of the application menu; none shows
    // the application menu again. `observer` must outlive the menu.
    virtual void set_window_menu(std::optional<std::vector<MenuEntry>> entries,
                                 MenuObserver& observer) = 0;
    // Pops `entries` up as a context menu at `position` (logical points from the top-left of the
    // window's web view, where a page's clientX and clientY start), or at the pointer. The window
    // keeps the shown menu until the next popup or its end. `observer` must outlive the menu.
    virtual std::expected<void, std::string> popup_menu(std::vector<MenuEntry> entries,
                                                        std::optional<LogicalPosition> position,
                                                        MenuObserver& observer) = 0;
};

// Wakes the main loop from any thread; the callback then runs on the main thread. Signals that
// arrive before the callback has run are merged into one wake-up.
class WakeSource {
  public:
    virtual ~WakeSource() = default;
    virtual void signal() = 0;
};

// Runs its callback on the main thread once a delay has passed. Main thread only; destroying it
// cancels a run still to come.
class Timer {
  public:
    virtual ~Timer() = default;
    // Runs the callback `delay` from now, unless a run is already to come: that one stands.
    virtual void start(std::chrono::milliseconds delay) = 0;
};

// Engine settings that hold for the whole process rather than for one web view (the engine
// keeps them per process): given once, to the platform's factory.
struct PlatformOptions {
    // Misspellings marked and corrections offered, in the user's languages as dictionary tags
    // ("en_US", "de"), best first; the platform keeps those it has a dictionary for, and falls
    // back to English when it has none of them.
    bool spell_checking = false;
    std::vector<std::string> spelling_languages{};
};

// Whether this start of the application runs, or handed over to the instance already running.
enum class InstanceClaim { running, handed_over };

class Platform {
  public:
    virtual ~Platform() = default;

    // Makes this process the one instance of the application known as `id` on the desktop;
    // before anything of the user's is touched. When an instance already runs under `id` it is
    // asked to reopen and handed_over comes back: this start should end. Otherwise this process
    // runs, and `on_reopen` is called on the main thread each time a later start hands over to
    // it. Without a desktop session to ask, every start runs on its own.
    virtual InstanceClaim claim_instance(const std::string& id,
                                         std::function<void()> on_reopen) = 0;

    // Runs the main loop until quit_loop; `on_started` runs at the loop's first wake-up.
    virtual void run_loop(std::function<void()> on_started) = 0;
    virtual void quit_loop() = 0;

    virtual std::unique_ptr<WakeSource> create_wake_source(std::function<void()> on_wake) = 0;
    virtual std::unique_ptr<Timer> create_timer(std::function<void()> on_fire) = 0;

    virtual std::expected<std::unique_ptr<Window>, std::string> create_window(
        const WindowSpec& window, const WebViewSpec& webview, WindowObserver& window_observer,
        WebViewObserver& webview_observer) = 0;

    virtual std::vector<Monitor> monitors() const = 0;
    virtual std::expected<CursorPosition, std::string> cursor_position() const = 0;
    // Looked up once; `package_name` names the application's resource folder.
    virtual StandardFolders standard_folders(std::string_view package_name) const = 0;

    // Shows `entries` as the application menu of every window, now and made later; an empty
    // list removes it. `observer` must outlive the menu.
    virtual void set_application_menu(std::vector<MenuEntry> entries, MenuObserver& observer) = 0;
};

}  // namespace kelto::platform
