#pragma once
// The host's end of a channel: messages go to one page callback in one web view, each with the
// next index; dropping the last reference sends the end message.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/channels/channel_data_queue.hpp"

namespace kelto::host::channels {

// Hands a script to the channel's web view; callable from any thread.
using ScriptSink = std::function<void(std::string script)>;

class Channel {
  public:
    // `webview_label` names the web view whose page holds the callback, the one `sink` reaches.
    Channel(std::string webview_label, std::uint32_t callback_id,
            std::shared_ptr<ChannelDataQueue> queue, ScriptSink sink)
        : webview_label_(std::move(webview_label)),
          id_(callback_id),
          queue_(std::move(queue)),
          sink_(std::move(sink)) {}
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    std::uint32_t id() const { return id_; }

    // Any thread. Small bodies go inline; larger ones are queued for the page to fetch.
    void send(ChannelBody body);
    void send_json(std::string json) { send(outcome::Json{std::move(json)}); }
    void send_bytes(std::vector<std::uint8_t> bytes) { send(outcome::Bytes{std::move(bytes)}); }

  private:
    std::string webview_label_;
    std::uint32_t id_;
    std::shared_ptr<ChannelDataQueue> queue_;
    ScriptSink sink_;
    std::atomic<std::uint64_t> next_index_{0};
};

}  // namespace kelto::host::channels
