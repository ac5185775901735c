#pragma once
// The running application: the context, the event loop, the command families and the windows.
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <source_location>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/bridge/bridge_dispatch.hpp"
#include "host/bridge/bridge_endpoint.hpp"
#include "host/bridge/bridge_pages.hpp"
#include "host/channels/channel.hpp"
#include "host/channels/channel_data_queue.hpp"
#include "host/commands/application_commands.hpp"
#include "host/commands/command_family_registry.hpp"
#include "host/commands/family_host.hpp"
#include "host/core/context.hpp"
#include "host/core/resource_table.hpp"
#include "host/events/event_hub.hpp"
#include "host/events/script_targets.hpp"
#include "host/lifecycle/event_loop.hpp"
#include "host/lifecycle/run_event.hpp"
#include "host/menu/application_menu.hpp"
#include "host/menu/default_menu.hpp"
#include "host/scheme/local_scheme_dispatch.hpp"
#include "host/window/window_record.hpp"
#include "platform/platform.hpp"

namespace kelto::host {

class Application;
using RunEventCallback = std::function<void(Application&, const RunEvent&)>;

class Application final : public ScriptTargets, public FamilyHost, public bridge::BridgePages {
  public:
    // Creates the event loop: main thread only.
    Application(platform::Platform& platform, AppContext context, std::string invoke_key);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    const AppContext& context() const override { return context_; }
    const std::string& invoke_key() const { return invoke_key_; }
    EventLoop& loop() { return loop_; }
    CommandFamilyRegistry& families() { return families_; }
    ResourceTable& resources() override { return resources_; }
    menu::ApplicationMenu& menu() override { return menu_; }
    TaskPoster poster() const override { return loop_.poster(); }
    bool run_on_main_thread(Task task) override {
        return loop_.run_on_main_thread(std::move(task));
    }

    // Makes this process the application's one instance under `instance_id` (none when empty);
    // false when another instance runs and has been asked to reopen: this start should end
    // before it touches anything of the user's. Before `run` only.
    bool claim_single_instance(const std::string& instance_id);

    // Builds the default menu from the package information and installs it in every window.
    void install_default_menu();
    // What the default menu is built from.
    menu::DefaultMenuFacts default_menu_facts() const override;

    events::EventHub& events() override { return events_; }
    // Empty until the built-in families are registered.
    const std::shared_ptr<channels::ChannelDataQueue>& channel_queue() const {
        return channel_queue_;
    }

    // A channel to callback `callback_id` of the page in `webview_label`; any thread. Its
    // messages reach the page through the event loop, in sending order.
    std::shared_ptr<channels::Channel> open_channel(std::string webview_label,
                                                    std::uint32_t callback_id) override;

    // ScriptTargets and BridgePages: every window has one web view of the same label. A window
    // that is closing has no page left to reach.
    std::vector<std::string> webview_labels() const override;
    bool evaluate_in_webview(std::string_view label, std::string script) override;
    std::optional<bridge::Caller> bridge_caller(std::string_view webview_label) override;

    bridge::BridgeDispatcher& bridge() { return bridge_; }
    // The handler of commands without the "plugin:" prefix; this program installs none. Before
    // `run` only.
    void set_application_commands(std::unique_ptr<ApplicationCommands> commands);

    // Registers the built-in command families in their fixed order and sets every one up.
    std::expected<void, std::string> register_builtin_families();

    // Runs the loop; returns the exit code once the exit event has been raised and every
    // resource table emptied. A window that cannot be created at ready ends the process (101).
    int run(RunEventCallback callback);

    // Main thread; a call from another thread ends the process through the fatal path. A record
    // found here is freed no sooner than the main loop's next task.
    std::expected<void, std::string> create_window(const WindowConfig& config);
    WindowRecord* find_window(std::string_view label) override;
    // The window whose web view has this label.
    WindowRecord* find_webview(std::string_view label) override;
    std::vector<std::string> window_labels() const override;

    // Any thread: a window's and a web view's resource tables, shared so that they outlive the
    // window; null once the window is gone.
    std::shared_ptr<ResourceTable> window_resources(std::string_view window_label) const override;
    std::shared_ptr<ResourceTable> webview_resources(std::string_view webview_label) const override;

    std::vector<platform::Monitor> monitors() const override { return platform_.monitors(); }
    std::expected<platform::CursorPosition, std::string> cursor_position() const override {
        return platform_.cursor_position();
    }
    platform::StandardFolders standard_folders(std::string_view package_name) const override {
        return platform_.standard_folders(package_name);
    }

    // Any thread; false once the loop has ended. A close request reaches the window's own
    // listeners first, then the run-event chain; each may veto it (`close_veto`).
    bool post_close_window(std::string label);
    bool post_destroy_window(std::string label);
    // Ends the loop at once with status 0: no close request, no exit request.
    bool post_terminate();

  private:
    void raise(const RunEvent& event);
    void on_ready();
    void on_window_event(const std::string& label, const platform::WindowEvent& event);
    void route_window_event(const std::string& label, const platform::WindowEvent& event);
    void emit_window_event(const std::string& label, const platform::WindowEvent& event);
    void destroy_window(const std::string& label);
    void window_destroyed(const std::string& label);
    void exit_requested();
    // A later start of the application handed over to this one.
    void reopen();
    void add_local_scheme(WindowRecord& record);
    void add_bridge(WindowRecord& record);
    std::vector<std::string> page_scripts(const WindowConfig& config);
    // Ends the process through the fatal path unless called on the main thread.
    void require_main_thread(std::source_location where = std::source_location::current()) const;

    platform::Platform& platform_;
    AppContext context_;
    std::string invoke_key_;
    EventLoop loop_;
    CommandFamilyRegistry families_;
    std::unique_ptr<ApplicationCommands> application_commands_;
    bridge::BridgeDispatcher bridge_;
    // Every web view's local scheme, bridge scheme and posted messages end here.
    scheme::LocalSchemeEndpoint local_scheme_;
    bridge::BridgeEndpoint bridge_endpoint_;
    ResourceTable resources_;
    RunEventCallback callback_;
    menu::ApplicationMenu menu_;
    events::EventHub events_{*this};
    std::shared_ptr<channels::ChannelDataQueue> channel_queue_;

    // The thread that made the application: the process's main thread.
    std::thread::id main_thread_ = std::this_thread::get_id();
    // A window is here from its creation until its destroyed event. The map belongs to the main
    // thread: only it changes the map or holds records, and it reads the map without the lock.
    // Other threads reach only the resource tables, under `windows_mutex_`, which every change
    // takes too.
    std::map<std::string, std::unique_ptr<WindowRecord>, std::less<>> windows_;
    mutable std::mutex windows_mutex_;
};

}  // namespace kelto::host
