#pragma once
// What the built-in families are made from: every role a family may take, and what only their
// registration needs (the main loop, the context, the event hub). The application implements it.
#include "host/commands/family_roles.hpp"
#include "host/core/context.hpp"
#include "host/lifecycle/event_loop.hpp"

namespace kelto::host {

namespace events {
class EventHub;
}

class FamilyHost : public WindowDirectory,
                   public ResourceTables,
                   public MenuAccess,
                   public ChannelOpener,
                   public ScreenQueries,
                   public FolderQueries {
  public:
    ~FamilyHost() override = default;

    virtual const AppContext& context() const = 0;
    // Any thread: posts to the main loop. Posting fails once the loop has ended.
    virtual TaskPoster poster() const = 0;
    // Runs at once on the main thread, else posts; false once the loop has ended.
    virtual bool run_on_main_thread(Task task) = 0;
    virtual events::EventHub& events() = 0;
};

}  // namespace kelto::host
