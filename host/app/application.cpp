/*
 * Ties the host's parts together and carries what happens in one of them to the others. Once the
 * loop is ready, the configured windows are created, each with its schemes, bridge and page
 * scripts. Their events come back through the window records and are passed to page listeners,
 * command families and the run callback; when the last window is gone, the loop is asked to exit.
 * The window map changes on the main thread and under its mutex, so main-thread lookups go without
 * the lock while lookups meant for other threads take it.
 */
#include "host/app/application.hpp"

#include <cstdio>

#include "host/app/builtin_families.hpp"
#include "host/commands/channel_family.hpp"
#include "host/core/bridge_protocol.hpp"
#include "host/events/builtin_events.hpp"
#include "host/menu/default_menu.hpp"
#include "host/scheme/local_scheme.hpp"
#include "host/scheme/webview_origin.hpp"
#include "host/scripts/page_scripts.hpp"
#include "host/window/window_label.hpp"
#include "host/window/window_spec.hpp"
#include "host/window/window_url.hpp"
#include "platform/scheme_request.hpp"
#include "runtime/fatal.hpp"
#include "runtime/main_thread.hpp"
#include "runtime/try.hpp"

namespace kelto::host {
namespace {

// A null value with static lifetime: the settings lookup returns a reference, so a family without
// settings needs an object that outlives the call.
const boost::json::value kNoSettings;

}  // namespace

// Members are built in the order the class declares them, so the context, the key and the loop
// must come before the bridge, the schemes and the menu that take parts of them. The bridge starts
// without application commands; `set_application_commands` hands them over later.
Application::Application(platform::Platform& platform, AppContext context, std::string invoke_key)
    : platform_(platform),
      context_(std::move(context)),
      invoke_key_(std::move(invoke_key)),
      loop_(platform),
      bridge_(invoke_key_, acl::OriginClassifier::for_bundled_front_end({}),
              context_.access_list.resolved, families_, nullptr),
      local_scheme_(context_.assets, context_.config.security, loop_.poster()),
      bridge_endpoint_(bridge_, *this, loop_.poster()),
      menu_(platform,
            {.post = [this](std::function<void()> task) { return loop_.post(std::move(task)); },
             .to_families = [this](const std::string& id) { raise(run_event::MenuEvent{id}); },
             .quit = [this] { post_terminate(); },
             .window = [this](const std::string& label) -> platform::Window* {
                 // Looked up by label at each use, because the window may have closed since the
                 // menu last asked.
                 WindowRecord* record = find_window(label);
                 return record == nullptr ? nullptr : record->native();
             }}) {}

Application::~Application() = default;

// Ownership stays here and the bridge gets a bare pointer, so the commands must stay in place for
// as long as the bridge may use them.
void Application::set_application_commands(std::unique_ptr<ApplicationCommands> commands) {
    application_commands_ = std::move(commands);
    bridge_.set_application_commands(application_commands_.get());
}

// Registers each family with its own part of the plug-in settings and initialises them only after
// the last one is in. The first failed registration is returned at once, with nothing initialised.
std::expected<void, std::string> Application::register_builtin_families() {
    auto settings_for = [this](std::string_view name) -> const boost::json::value& {
        auto found = context_.config.plugins.find(name);
        return found == context_.config.plugins.end() ? kNoSettings : found->second;
    };
    auto families = make_builtin_families(*this);
    // The state the commands share, then the family that serves queued channel data.
    channel_queue_ = std::make_shared<channels::ChannelDataQueue>();
    // The family and the channels opened later share this queue. It is null before this call, so
    // code that drops a window's data tests it first.
    families.push_back(std::make_unique<channels::ChannelFamily>(channel_queue_));
    for (auto& family : families) {
        // Looked up before the family is moved into the registry, since the lookup needs its name.
        const auto& settings = settings_for(family->name());
        if (auto done = families_.register_family(std::move(family), settings); !done) {
            return done;
        }
    }
    return families_.initialize_all(settings_for);
}

// An empty identifier skips the claim and counts as success. The callback leads to window lookups,
// so the platform has to run it on the main thread.
bool Application::claim_single_instance(const std::string& instance_id) {
    if (instance_id.empty()) {
        return true;
    }
    return platform_.claim_instance(instance_id, [this] { reopen(); }) ==
           platform::InstanceClaim::running;
}

// If the only window is minimised, listeners get `has_visible_windows` as false and no window is
// presented.
void Application::reopen() {
    // A minimised window is not visible: it stays minimised, and only shown windows come to the
    // front.
    std::vector<std::string> visible;
    for (const auto& label : webview_labels()) {
        if (WindowRecord* record = find_window(label); record != nullptr && record->native()) {
            const auto state = record->native()->state();
            if (state.visible && !state.minimized) {
                visible.push_back(label);
            }
        }
    }
    raise(run_event::Reopen{.has_visible_windows = !visible.empty()});
    // Looked up again: a listener may have closed a window meanwhile.
    for (const auto& label : visible) {
        if (WindowRecord* record = find_window(label); record != nullptr && record->native()) {
            record->native()->present();
        }
    }
}

void Application::install_default_menu() {
    menu_.set_menu(menu::build_default_menu(default_menu_facts()));
}

menu::DefaultMenuFacts Application::default_menu_facts() const {
    const auto& package = context_.package_info;
    menu::AboutMetadata about{.name = package.name, .version = package.version.to_string()};
    about.copyright = context_.config.bundle.copyright;
    if (context_.config.bundle.publisher) {
        about.authors.push_back(*context_.config.bundle.publisher);
    }
    // The name the window system knows the application by is the package name here.
    std::string_view app_name = package.name;
    // Trims white space at both ends: for " Shell " the first kept index is 1 and the last is 5,
    // so five characters remain. A name of nothing but white space gives an empty view, because
    // `substr` throws when it starts at `npos`.
    const auto first = app_name.find_first_not_of(" \t\n\r\f\v");
    app_name = first == std::string_view::npos
                   ? std::string_view{}
                   : app_name.substr(first, app_name.find_last_not_of(" \t\n\r\f\v") - first + 1);
    return {
        .package_name = package.name, .app_name = std::string(app_name), .about = std::move(about)};
}

// Families hear an event before the application's callback does, so a veto set by a family is
// already visible there. The callback is empty until `run` stores it, and earlier events reach the
// families alone.
void Application::raise(const RunEvent& event) {
    families_.for_each([&](CommandFamily& family) { family.on_run_event(event); });
    if (callback_) {
        callback_(*this, event);
    }
}

int Application::run(RunEventCallback callback) {
    callback_ = std::move(callback);
    const int code = loop_.run([this] { on_ready(); },
                               [this] {
                                   // Menus changed by this batch's work are shown again once.
                                   menu_.refresh();
                                   raise(run_event::MainEventsCleared{});
                               });
    // Exit goes out before the tables are emptied, so its listeners can still use the resources.
    // Clearing also releases what is in tables that others hold through a shared pointer, which
    // dropping the records would not.
    raise(run_event::Exit{});
    resources_.clear();
    for (auto& [label, record] : windows_) {
        record->resources().clear();
        record->webview_resources().clear();
    }
    return code;
}

// Ready is raised after the configured windows exist, so its listeners can look them up. A window
// that fails to open ends the process, and Ready is not raised.
void Application::on_ready() {
    for (const auto& entry : context_.config.windows) {
        if (!entry.create) {
            continue;
        }
        if (auto created = create_window(entry); !created) {
            std::fprintf(stderr, "Failed to setup app: %s\n", created.error().c_str());
            runtime::exit_process(runtime::kFatalExitStatus);
        }
    }
    raise(run_event::Ready{});
}

std::expected<void, std::string> Application::create_window(const WindowConfig& config) {
    if (!runtime::is_process_main_thread()) {
        return std::unexpected("windows can only be created on the main thread");
    }
    if (!is_valid_window_label(config.label)) {
        return std::unexpected(std::string(kInvalidWindowLabelMessage));
    }
    // The map's `emplace` would keep the old record and drop the new one, so a taken label is
    // refused before anything is built.
    if (find_window(config.label) != nullptr) {
        return std::unexpected("a window with label `" + config.label + "` already exists");
    }
    const auto url = resolve_window_url(config.url);
    auto record = std::make_unique<WindowRecord>(
        config.label, scheme::webview_origin(url),
        [this](const std::string& label, const platform::WindowEvent& event) {
            on_window_event(label, event);
        });
    // Both calls must come before the web view's spec is filled in, because the spec takes its
    // list of schemes from the record.
    add_local_scheme(*record);
    add_bridge(*record);

    const auto window_spec =
        make_window_spec(config, platform_.monitors(), context_.default_window_icon,
                         context_.default_window_icon_sizes);
    auto webview_spec = make_webview_spec(config, url);
    webview_spec.schemes = record->webview().schemes();
    webview_spec.message_handler_name = bridge::kMessageHandlerName;
    webview_spec.user_scripts = page_scripts(config);

    // The platform gets references to the record and its web view. The record lives on the heap,
    // so they stay valid when its pointer moves into the map. On failure the record is freed on
    // return and the label remains free.
    KELTO_TRY(auto window,
              platform_.create_window(window_spec, webview_spec, *record, record->webview()));
    record->attach(std::move(window));
    {
        // Other threads search the map under this mutex, so the insertion must hold it.
        std::lock_guard lock(windows_mutex_);
        windows_.emplace(config.label, std::move(record));
    }
    // Announced only once the record is in the map, so a listener that reacts can find the window.
    // A failed emission does not undo the creation.
    const auto created = events::label_payload(config.label);
    (void)events_.emit(events::kWindowCreatedEvent, created);
    (void)events_.emit(events::kWebviewCreatedEvent, created);
    return {};
}

// Lookups on the main thread skip the mutex because the map is also changed there. From another
// thread they could race with an insertion or removal, so that is treated as fatal.
void Application::require_main_thread(std::source_location where) const {
    if (std::this_thread::get_id() != main_thread_) {
        runtime::fatal(std::string("the application's windows are reached from the main thread "
                                   "only, not from ") +
                           where.function_name(),
                       where);
    }
}

// The pointer is borrowed and may dangle once the window is destroyed and the loop has run on, so
// posted tasks keep the label and look the record up again.
WindowRecord* Application::find_window(std::string_view label) {
    require_main_thread();
    auto found = windows_.find(label);
    return found == windows_.end() ? nullptr : found->second.get();
}

WindowRecord* Application::find_webview(std::string_view label) {
    require_main_thread();
    // The map is keyed by window label, so a web view's label has to be searched for.
    for (const auto& [window_label, record] : windows_) {
        if (record->webview().label() == label) {
            return record.get();
        }
    }
    return nullptr;
}

// Usable off the main thread: the lock covers the search, and the shared pointer keeps the table
// alive if the window goes away afterwards.
std::shared_ptr<ResourceTable> Application::window_resources(std::string_view window_label) const {
    std::lock_guard lock(windows_mutex_);
    auto found = windows_.find(window_label);
    return found == windows_.end() ? nullptr : found->second->shared_resources();
}

std::shared_ptr<ResourceTable> Application::webview_resources(
    std::string_view webview_label) const {
    std::lock_guard lock(windows_mutex_);
    for (const auto& [window_label, record] : windows_) {
        if (record->webview().label() == webview_label) {
            return record->shared_webview_resources();
        }
    }
    return nullptr;
}

std::vector<std::string> Application::window_labels() const {
    require_main_thread();
    std::vector<std::string> labels;
    labels.reserve(windows_.size());
    for (const auto& [label, record] : windows_) {
        labels.push_back(label);
    }
    return labels;
}

void Application::add_local_scheme(WindowRecord& record) {
    record.webview().add_scheme(std::string(scheme::local_scheme_name), local_scheme_);
}

void Application::add_bridge(WindowRecord& record) {
    // One endpoint takes calls from both ways in, requests on the bridge scheme and posted
    // messages.
    record.webview().add_scheme(std::string(bridge::kBridgeScheme), bridge_endpoint_);
    record.webview().set_message_endpoint(bridge_endpoint_);
    // A body queued for a channel of the old document has no callback left to reach.
    record.webview().set_document_handler([this, label = record.label()] {
        if (channel_queue_) {
            channel_queue_->drop_owner(label);
        }
    });
}

// Built anew for each window, so a family must be registered before a window is created for its
// script to be in that window's pages. Both labels are the same because a window and its web view
// share one.
std::vector<std::string> Application::page_scripts(const WindowConfig& config) {
    scripts::PageScriptSettings settings{
        .invoke_key = invoke_key_,
        .window_label = config.label,
        .webview_label = config.label,
        .pattern = {{"pattern", "brownfield"}},
        .freeze_prototype = context_.config.security.freeze_prototype,
        .zoom_hotkeys = config.zoom_hotkeys_enabled,
        .plugins = {}};
    families_.for_each([&](CommandFamily& family) {
        settings.plugins.push_back(
            {.family = std::string(family.name()), .extra = family.page_script()});
    });
    return scripts::page_scripts(settings);
}

// Unlike `window_labels`, this leaves out a record whose native window `destroy_window` has
// released but which is still in the map.
std::vector<std::string> Application::webview_labels() const {
    require_main_thread();
    std::vector<std::string> labels;
    for (const auto& [label, record] : windows_) {
        if (record->native() != nullptr) {
            labels.push_back(label);
        }
    }
    return labels;
}

std::optional<bridge::Caller> Application::bridge_caller(std::string_view webview_label) {
    // The web view's label is also its window's. Looked up for every call: a call may arrive
    // while its window is going away.
    if (find_window(webview_label) == nullptr) {
        return std::nullopt;
    }
    return bridge::Caller{.window_label = std::string(webview_label),
                          .webview_label = std::string(webview_label)};
}

// False means the window is gone or its native part has been released. True means only that the
// script was handed over, not that it ran without error.
bool Application::evaluate_in_webview(std::string_view label, std::string script) {
    WindowRecord* record = find_window(label);
    if (record == nullptr || record->native() == nullptr) {
        return false;
    }
    record->webview().evaluate_script(std::move(script));
    return true;
}

std::shared_ptr<channels::Channel> Application::open_channel(std::string webview_label,
                                                             std::uint32_t callback_id) {
    // The sink only posts, so it need not be called on the main thread, which the evaluation
    // requires. It copies the label because the original is moved into the channel below. A script
    // whose window has closed by the time the task runs is dropped by the failed lookup.
    auto sink = [this, poster = loop_.poster(), label = webview_label](std::string script) {
        // Dropped once the loop has ended, and with it every page.
        poster.post([this, label, script = std::move(script)]() mutable {
            evaluate_in_webview(label, std::move(script));
        });
    };
    return std::make_shared<channels::Channel>(std::move(webview_label), callback_id,
                                               channel_queue_, std::move(sink));
}

void Application::emit_window_event(const std::string& label, const platform::WindowEvent& event) {
    auto emission = events::builtin_emission(event);
    // Events without a counterpart for pages yield nothing and end here.
    if (!emission) {
        return;
    }
    // A failed hand-over only means a web view is closing; the others have the event.
    if (emission->to_any_label) {
        (void)events_.emit_to(events::EventTarget::any_label(label), emission->event,
                              emission->payload);
    } else {
        (void)events_.emit_to_window(label, emission->event, emission->payload);
    }
}

void Application::on_window_event(const std::string& label, const platform::WindowEvent& event) {
    if (std::holds_alternative<platform::window_event::DragDrop>(event)) {
        // Drag stages arrive inside the window system's drag handling; they are handled as
        // posted messages, in order.
        loop_.post([this, label, event] {
            // The window may have been destroyed between the post and this task; its late drag
            // stages are then dropped.
            if (find_window(label) != nullptr) {
                route_window_event(label, event);
            }
        });
        return;
    }
    route_window_event(label, event);
}

void Application::route_window_event(const std::string& label, const platform::WindowEvent& event) {
    // Null if an event arrives while the window is still being created, since the record enters
    // the map last. The event is still raised then, but there is no record whose listeners could
    // be notified.
    WindowRecord* record = find_window(label);
    run_event::WindowEvent routed{.label = label, .event = event, .close_veto = nullptr};
    if (std::holds_alternative<platform::window_event::CloseRequested>(event)) {
        // The window's own listeners hear a close request before the run-event chain; any of
        // them may keep the window open. The host's own listener comes first: a page that
        // listens for its window's close request decides itself whether it closes.
        routed.close_veto = std::make_shared<CloseVeto>();
        // With such a listener the veto is set before anyone else is asked, so this request cannot
        // close the window. The page can still have it closed through a destroy, which asks for no
        // veto.
        if (events_.has_window_listener(events::kCloseRequestedEvent, label)) {
            routed.close_veto->prevent();
        }
        emit_window_event(label, event);
        if (record != nullptr) {
            record->notify_listeners(routed);
        }
        // Copies of the event share one veto object, so a refusal by any family or by the callback
        // is seen in the test below.
        raise(routed);
        if (!routed.close_veto->prevented()) {
            destroy_window(label);
        }
        return;
    }
    // Other window events go through the run-event chain first, then to the window's listeners,
    // the host's own (page events) first.
    raise(routed);
    emit_window_event(label, event);
    // A listener above may have closed the window, but `window_destroyed` leaves freeing the
    // record to a posted task, so the pointer still holds here.
    if (record != nullptr) {
        record->notify_listeners(routed);
    }
    // Removal comes last so that the listeners above can still look the window up while they
    // handle its end.
    if (std::holds_alternative<platform::window_event::Destroyed>(event)) {
        window_destroyed(label);
    }
}

void Application::destroy_window(const std::string& label) {
    WindowRecord* record = find_window(label);
    if (record == nullptr) {
        return;
    }
    // Taking the native window out of the record first means a repeated call finds none and does
    // nothing. The record itself stays in the map until the destroyed event reaches
    // `window_destroyed`.
    if (auto native = record->release_native()) {
        native->destroy();
        // The native window is inside its own destroy signal here; free it once that returns.
        loop_.post([doomed = std::shared_ptr<platform::Window>(std::move(native))] {});
    }
}

void Application::window_destroyed(const std::string& label) {
    std::unique_ptr<WindowRecord> removed;
    bool now_empty = false;
    {
        std::lock_guard lock(windows_mutex_);
        auto found = windows_.find(label);
        // A second destroyed event for the same label stops here, so it cannot ask for the exit
        // again.
        if (found == windows_.end()) {
            return;
        }
        removed = std::move(found->second);
        windows_.erase(found);
        // Noted under the lock but acted on after it: the exit request runs listeners, and one
        // that asks for a window's resources would take this mutex again.
        now_empty = windows_.empty();
    }
    menu_.forget_window(label);
    if (channel_queue_) {
        channel_queue_->drop_owner(label);
    }
    // The record is the observer the platform is calling right now.
    loop_.post([doomed = std::shared_ptr<WindowRecord>(std::move(removed))] {});
    if (now_empty) {
        exit_requested();
    }
}

// Runs when the last window has gone, with no exit code because nobody asked for one. If a
// listener sets the veto, the loop goes on without windows.
void Application::exit_requested() {
    auto veto = std::make_shared<ExitVeto>();
    raise(run_event::ExitRequested{.code = std::nullopt, .veto = veto});
    if (!veto->prevented()) {
        loop_.exit(0);
    }
}

// Takes the same path as a close request from the window system, so listeners may veto it. The
// result tells whether the loop accepted the task, not whether the window closed.
bool Application::post_close_window(std::string label) {
    return loop_.post([this, label = std::move(label)] {
        if (find_window(label) != nullptr) {
            on_window_event(label, platform::window_event::CloseRequested{});
        }
    });
}

// Skips the close request, so no listener can keep the window open; an unknown label is ignored
// when the task runs.
bool Application::post_destroy_window(std::string label) {
    return loop_.post([this, label = std::move(label)] { destroy_window(label); });
}

// Ends the loop with code 0 without raising ExitRequested, so no veto applies and windows need not
// close first. `run` still raises Exit afterwards.
bool Application::post_terminate() {
    return loop_.post([this] { loop_.exit(0); });
}

}  // namespace kelto::host
