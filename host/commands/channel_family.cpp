#include "host/commands/channel_family.hpp"

#include "host/channels/channel_argument.hpp"
#include "host/core/bridge_protocol.hpp"
#include "runtime/ascii.hpp"

namespace kelto::host::channels {
namespace {

std::optional<std::string_view> find_header(const runtime::HttpHeaders& headers,
                                            std::string_view name) {
    const std::string wanted = runtime::to_lower_ascii(name);
    for (const auto& [key, value] : headers) {
        if (runtime::to_lower_ascii(key) == wanted) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

void ChannelFamily::invoke(Invocation call) {
    if (call.command != "fetch") {
        call.responder->reject(boost::json::value("Command " + call.command + " not found"));
        return;
    }
    const auto header = find_header(call.headers, bridge::kChannelIdHeader);
    const auto data_id = header ? parse_channel_number(*header) : std::nullopt;
    if (!data_id) {
        call.responder->reject(boost::json::value("missing channel id header"));
        return;
    }
    auto body = queue_->take(*data_id, call.webview_label);
    if (!body) {
        call.responder->reject(boost::json::value("data not found"));
        return;
    }
    std::visit(
        [&](auto&& answer) { call.responder->respond(std::forward<decltype(answer)>(answer)); },
        std::move(*body));
}

}  // namespace kelto::host::channels
