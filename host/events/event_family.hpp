#pragma once
// The "event" command family: a page listens for, stops listening for and emits events.
#include <functional>
#include <optional>
#include <string>

#include "host/commands/command_list_family.hpp"
#include "host/events/event_command_names.hpp"
#include "host/events/event_hub.hpp"

namespace kelto::host::events {

class EventFamily final : public CommandListFamily {
  public:
    // `on_main_thread` runs a task on the main thread (at once when already there); the commands
    // touch web views, which live there.
    EventFamily(EventHub& hub, std::function<void(std::function<void()>)> on_main_thread,
                std::optional<std::string> page_script = std::nullopt)
        : CommandListFamily(kEventCommands),
          hub_(hub),
          on_main_thread_(std::move(on_main_thread)),
          page_script_(std::move(page_script)) {}

    void invoke(Invocation call) override;
    std::optional<std::string> page_script() const override { return page_script_; }

  private:
    void run(const Invocation& call);

    EventHub& hub_;
    std::function<void(std::function<void()>)> on_main_thread_;
    std::optional<std::string> page_script_;
};

}  // namespace kelto::host::events
