#pragma once
// What happens to the application, as the host reports it to command families and the run-event
// callback.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/window_events.hpp"

namespace kelto::host {

// The one-shot handle through which a listener keeps a window open or the loop running; only the
// first answer counts.
class Veto {
  public:
    void prevent() {
        bool expected = false;
        answered_.compare_exchange_strong(expected, true);
    }
    bool prevented() const { return answered_.load(); }

  private:
    std::atomic<bool> answered_{false};
};
using ExitVeto = Veto;
using CloseVeto = Veto;

namespace run_event {
struct Exit {};
struct ExitRequested {
    std::optional<int> code;
    std::shared_ptr<ExitVeto> veto;
};
struct WindowEvent {
    std::string label;
    platform::WindowEvent event;
    // Set for a close request only: a receiver that prevents it keeps the window open.
    std::shared_ptr<CloseVeto> close_veto;
};
struct WebviewEvent {
    std::string label;
};
struct Ready {};
struct Resumed {};
struct MainEventsCleared {};
struct Opened {
    std::vector<std::string> urls;
};
struct Reopen {
    bool has_visible_windows = false;
};
// A normal, check or icon item of a menu was chosen.
struct MenuEvent {
    std::string id;
};
struct UserEvent {
    std::string name;
};
}  // namespace run_event

using RunEvent = std::variant<run_event::Exit, run_event::ExitRequested, run_event::WindowEvent,
                              run_event::WebviewEvent, run_event::Ready, run_event::Resumed,
                              run_event::MainEventsCleared, run_event::Opened, run_event::Reopen,
                              run_event::UserEvent, run_event::MenuEvent>;

}  // namespace kelto::host
