#pragma once
// A command family as a table from command name to handler. Handlers read their arguments through
// one CommandArguments and answer a JSON text or a failure text.
#include <expected>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

#include "host/commands/command_arguments.hpp"
#include "host/commands/command_family.hpp"
#include "host/commands/command_list.hpp"
#include "host/lifecycle/event_loop.hpp"

namespace kelto::host::commands {

using CommandAnswer = std::expected<outcome::Json, std::string>;
using CommandHandler = std::function<CommandAnswer(const CommandArguments&, const Invocation&)>;
// A command that takes no arguments: its payload is checked by the bridge and never kept.
using PlainHandler = std::function<CommandAnswer(const Invocation&)>;

CommandAnswer json_answer(const boost::json::value& value);
// "Command NAME not found": commands this platform does not provide.
CommandAnswer command_not_found(std::string_view command);

// Where a family's handlers run: on the thread that delivered the call, or on the main thread
// through the event loop (everything that reads or changes windows).
enum class RunOn { calling_thread, main_thread };

class CommandTableFamily : public CommandFamily {
  public:
    // The family's name and the commands its table may hold come from `commands`.
    CommandTableFamily(const CommandList& commands, RunOn run_on, TaskPoster poster);

    // A command its list does not name is a fault of the build, found when the family is made:
    // it ends the process through the fatal path, since the access list would refuse it anyway.
    void add(std::string command, CommandHandler handler);
    void add_without_payload(std::string command, PlainHandler handler);

    std::string_view name() const override { return name_; }
    bool knows_command(std::string_view command) const override;
    PayloadUse payload_use(std::string_view command) const override;
    void invoke(Invocation call) override;

  private:
    struct Command {
        CommandHandler handler;
        PayloadUse payload = PayloadUse::arguments;
    };

    void put(std::string name, Command command);
    static void answer(const Command& command, const Invocation& call);

    std::string name_;
    std::span<const std::string_view> listed_;
    RunOn run_on_;
    TaskPoster poster_;
    // Filled before the family is registered; read-only afterwards.
    std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace kelto::host::commands
