#include "platform/gtk/gtk_platform.hpp"

#include <gtk/gtk.h>

#include <chrono>
#include <future>
#include <vector>

#include "platform/gtk/glib_ptr.hpp"
#include "platform/gtk/gtk_application_name.hpp"
#include "platform/gtk/gtk_color_scheme.hpp"
#include "platform/gtk/gtk_desktop_queries.hpp"
#include "platform/gtk/gtk_display_loss.hpp"
#include "platform/gtk/gtk_monitors.hpp"
#include "platform/gtk/gtk_signals.hpp"
#include "platform/gtk/gtk_single_instance.hpp"
#include "platform/gtk/gtk_spelling.hpp"
#include "platform/gtk/gtk_timer.hpp"
#include "platform/gtk/gtk_wake_source.hpp"
#include "platform/gtk/gtk_web_contexts.hpp"
#include "platform/gtk/gtk_webview.hpp"
#include "platform/gtk/gtk_window.hpp"
#include "runtime/fatal.hpp"
#include "runtime/spelling_languages.hpp"

namespace kelto::platform::gtk {
namespace {

// How long the first window waits for the desktop's style when the portal has not answered yet
// (it is being started): it then opens in the toolkit's style and switches when the answer comes.
constexpr std::chrono::milliseconds kDesktopStyleWait{100};

class GtkPlatform final : public Platform {
  public:
    GtkPlatform(std::string application_id,
                std::future<std::vector<std::string>> spelling_languages)
        : contexts_(std::move(application_id), std::move(spelling_languages)),
          loop_(g_main_loop_new(nullptr, FALSE)) {
        quit_on_termination_signals(loop_.get());
    }
    ~GtkPlatform() override {
        // A signal dispatched after this (the engine's shutdown still turns the context) must
        // not reach the loop that goes with this object.
        quit_on_termination_signals(nullptr);
    }
    GtkPlatform(const GtkPlatform&) = delete;
    GtkPlatform& operator=(const GtkPlatform&) = delete;

    void run_loop(std::function<void()> on_started) override {
        started_ = std::move(on_started);
        g_idle_add_full(
            G_PRIORITY_HIGH,
            [](gpointer self) -> gboolean {
                auto* platform = static_cast<GtkPlatform*>(self);
                if (platform->started_) {
                    runtime::call_or_die(std::exchange(platform->started_, nullptr));
                }
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
        g_main_loop_run(loop_.get());
        // The process ends once the loop returns, by Quit or by a termination signal alike: the
        // pages of windows still open go first, as a closed window's does.
        end_open_windows_web_processes();
    }

    void quit_loop() override { g_main_loop_quit(loop_.get()); }

    InstanceClaim claim_instance(const std::string& id, std::function<void()> on_reopen) override {
        return instance_.claim(id, std::move(on_reopen));
    }

    std::unique_ptr<WakeSource> create_wake_source(std::function<void()> on_wake) override {
        return make_gtk_wake_source(std::move(on_wake));
    }

    std::unique_ptr<Timer> create_timer(std::function<void()> on_fire) override {
        return make_gtk_timer(std::move(on_fire));
    }

    std::expected<std::unique_ptr<Window>, std::string> create_window(
        const WindowSpec& window, const WebViewSpec& webview, WindowObserver& window_observer,
        WebViewObserver& webview_observer) override {
        if (window.theme) {
            color_scheme_.force(*window.theme);
        }
        auto view = std::make_unique<GtkWebView>(webview, contexts_, webview_observer);
        // The page is asked for first: the engine starts its web process and the request while
        // the window, its chrome and its menu bar are made. Nothing of the page reaches the host
        // before the main loop runs again, so the window is complete by then.
        view->load_url(webview.url);
        // Meanwhile the desktop's style, which the engine passes on to the page before any of
        // the page's own scripts can run.
        color_scheme_.settle(kDesktopStyleWait);
        auto created = std::make_unique<GtkAppWindow>(window, std::move(view), window_observer);
        if (menu_observer_ != nullptr) {
            created->set_application_menu_bar(menu_entries_, *menu_observer_);
        }
        created->show(window);
        // Spell checking only marks what the user types; neither the page's request nor the
        // window's first paint waits for the engine's dictionaries.
        created->when_first_mapped([this] { contexts_.start_spell_checking_when_idle(); });
        return created;
    }

    std::vector<Monitor> monitors() const override { return list_monitors(); }

    std::expected<CursorPosition, std::string> cursor_position() const override {
        return query_cursor_position();
    }

    StandardFolders standard_folders(std::string_view package_name) const override {
        return query_standard_folders(package_name);
    }

    void set_application_menu(std::vector<MenuEntry> entries, MenuObserver& observer) override {
        menu_entries_ = std::move(entries);
        // Only the address is kept, so the observer must stay alive for as long as windows may
        // still be created with it.
        menu_observer_ = &observer;
        // Our windows first: a new menu bar destroys the old bar's menus, toplevels of their own
        // that the list holds without a reference.
        std::vector<GtkAppWindow*> windows;
        g_autoptr(GList) toplevels = gtk_window_list_toplevels();
        for (GList* node = toplevels; node != nullptr; node = node->next) {
            // Toplevels that are not application windows, such as menus, give null and are left
            // out.
            if (auto* window = GtkAppWindow::from_widget(GTK_WIDGET(node->data))) {
                windows.push_back(window);
            }
        }
        for (GtkAppWindow* window : windows) {
            window->set_application_menu_bar(menu_entries_, observer);
        }
    }

  private:
    static void end_open_windows_web_processes() {
        g_autoptr(GList) toplevels = gtk_window_list_toplevels();
        for (GList* node = toplevels; node != nullptr; node = node->next) {
            if (auto* window = GtkAppWindow::from_widget(GTK_WIDGET(node->data))) {
                window->end_web_process();
            }
        }
    }

    // The application menu, shown in every window of ours.
    std::vector<MenuEntry> menu_entries_;
    MenuObserver* menu_observer_ = nullptr;
    WebContexts contexts_;
    DesktopColorScheme color_scheme_;
    SingleInstance instance_;
    GlibPtr<GMainLoop> loop_;
    std::function<void()> started_;
};

}  // namespace

std::expected<std::unique_ptr<Platform>, std::string> make_gtk_platform(
    const std::string& application_id, const std::string& display_name,
    const PlatformOptions& options) {
    // Before GTK starts: it names the window class and the default data folders.
    g_set_prgname(application_id.c_str());
    // Before the accessibility bridge starts with GTK, so that no reader sees another name.
    set_application_display_name(display_name);
    if (!gtk_init_check(nullptr, nullptr)) {
        return std::unexpected(std::string("failed to initialize GTK: cannot open the display"));
    }
    end_on_display_loss(gdk_display_get_default());
    // The class part of the window class is the identifier too, as the installed desktop entry's
    // StartupWMClass says; GTK's start-up would have set a capitalised name, hence after it.
    gdk_set_program_class(application_id.c_str());
    // The dictionaries are found (Enchant loads its providers) while the engine starts and the
    // first window is made; spell checking waits for the answer once that window is up. Started
    // once GTK is up, so that nothing of its start-up changes the environment meanwhile.
    std::future<std::vector<std::string>> spelling;
    if (options.spell_checking) {
        spelling = std::async(std::launch::async, [wanted = options.spelling_languages] {
            return runtime::spelling_languages(wanted, spelling_dictionaries());
        });
    }
    return std::make_unique<GtkPlatform>(application_id, std::move(spelling));
}

}  // namespace kelto::platform::gtk
