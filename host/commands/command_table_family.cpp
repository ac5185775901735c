/*
 * Maps a command's name to the handler stored for it and turns that handler's result into a reply
 * on the call's responder. Handlers go in through `put` while the family is being built; later
 * calls only read the map, so they take no lock. `invoke` either answers on the spot or posts the
 * same work to the main loop. An unknown command and a post that fails are both answered with a
 * rejection.
 */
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
    put(std::move(command), Command{.handler = std::move(handler)});
}

void CommandTableFamily::add_without_payload(std::string command, PlainHandler handler) {
    put(std::move(command),
        Command{.handler = [handler = std::move(handler)](
                               const CommandArguments&,
                               const Invocation& call) { return handler(call); },
                .payload = PayloadUse::none});
}

void CommandTableFamily::put(std::string name, Command command) {
    if (std::ranges::find(listed_, name) == listed_.end()) {
        runtime::fatal("the " + name_ + " family has a handler for " + name +
                       ", which its command list does not name");
    }
    // A second handler for the same name replaces the first. A listed name that gets no handler
    // stays unknown to `knows_command`.
    commands_.insert_or_assign(std::move(name), std::move(command));
}

bool CommandTableFamily::knows_command(std::string_view command) const {
    return commands_.contains(command);
}

PayloadUse CommandTableFamily::payload_use(std::string_view command) const {
    const auto found = commands_.find(command);
    return found == commands_.end() ? PayloadUse::arguments : found->second.payload;
}

void CommandTableFamily::answer(const Command& command, const Invocation& call) {
    const CommandArguments args(call.command, call.body);
    auto answered = command.handler(args, call);
    if (answered) {
        call.responder->resolve_json(std::move(answered->text));
    } else {
        call.responder->reject(boost::json::value(answered.error()));
    }
}

void CommandTableFamily::invoke(Invocation call) {
    auto found = commands_.find(call.command);
    if (found == commands_.end()) {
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
    // The task owns its command and call, and `answer` is static, so it needs no second lookup in
    // the table. `responder` is copied beforehand because the move empties `call`, and a failed
    // post must still answer the page.
    const bool posted =
        poster_.post([command = found->second, call = std::move(call)] { answer(command, call); });
    if (!posted) {
        responder->reject(boost::json::value("the event loop has ended"));
    }
}

}  // namespace kelto::host::commands
