#include "host/commands/command_table_family.hpp"

#include <algorithm>

#include <boost/json/serialize.hpp>

#include "runtime/fatal.hpp"

namespace kelto::host::commands {

CommandAnswer json_answer(const boost::json::value& value) {
    return outcome::Json{boost::json::serialize(value)};
}

CommandAnswer command_not_found(std::string_view command) {
    return std::unexpected("Command " + std::string(command) + " not found");
}

CommandTableFamily::CommandTableFamily(const CommandList& commands, RunOn run_on, TaskPoster poster)
    : name_(commands.family),
      listed_(commands.commands),
      run_on_(run_on),
      poster_(std::move(poster)) {}

void CommandTableFamily::add(std::string command, CommandHandler handler) {
    if (std::ranges::find(listed_, command) == listed_.end()) {
        runtime::fatal("the " + name_ + " family has a handler for " + command +
                       ", which its command list does not name");
    }
    handlers_.insert_or_assign(std::move(command), std::move(handler));
}

bool CommandTableFamily::knows_command(std::string_view command) const {
    return handlers_.contains(command);
}

void CommandTableFamily::answer(const CommandHandler& handler, const Invocation& call) {
    const CommandArguments args(call.command, call.body);
    auto answered = handler(args, call);
    if (answered) {
        call.responder->resolve_json(std::move(answered->text));
    } else {
        call.responder->reject(boost::json::value(answered.error()));
    }
}

void CommandTableFamily::invoke(Invocation call) {
    auto found = handlers_.find(call.command);
    if (found == handlers_.end()) {
        call.responder->reject(boost::json::value("Command " + call.command + " not found"));
        return;
    }
    if (run_on_ == RunOn::calling_thread) {
        answer(found->second, call);
        return;
    }
    // Always through the queue, even from the main thread: the caller may hold locks that
    // window work could need again.
    auto responder = call.responder;
    const bool posted =
        poster_.post([handler = found->second, call = std::move(call)] { answer(handler, call); });
    if (!posted) {
        responder->reject(boost::json::value("the event loop has ended"));
    }
}

}  // namespace kelto::host::commands
