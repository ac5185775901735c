/*
 * Turns each body into a script for the sink. Concurrent sends may reach the sink out of index
 * order, but each script carries its own index.
 */
#include "host/channels/channel.hpp"

#include "host/channels/channel_scripts.hpp"

namespace kelto::host::channels {

Channel::~Channel() {
    sink_(end_message_script(id_, next_index_.load()));
}

void Channel::send(ChannelBody body) {
    const std::uint64_t index = next_index_.fetch_add(1);
    if (const auto* json = std::get_if<outcome::Json>(&body)) {
        if (json->text.size() < kInlineJsonLimit) {
            sink_(inline_json_message_script(id_, json->text, index));
            return;
        }
    } else if (const auto* bytes = std::get_if<outcome::Bytes>(&body)) {
        if (bytes->bytes.size() < kInlineBytesLimit) {
            sink_(inline_bytes_message_script(id_, bytes->bytes, index));
            return;
        }
    }
    // The body is queued before the script goes out; otherwise the page could fetch an id that is
    // not there yet.
    const std::uint32_t data_id = queue_->push(webview_label_, std::move(body));
    sink_(fetch_message_script(id_, data_id, index));
}

}  // namespace kelto::host::channels
