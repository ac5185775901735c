#pragma once
// One request of a custom scheme, read from the engine only as far as the handler asks.
// Objects of the engine are touched and released on the main thread only; a request, which
// other threads may hold, hands them back to the main thread for release.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/http_message.hpp"

namespace kelto::platform {

class SchemeRequest {
  public:
    // Any thread: a request released off the main thread has its engine objects released on the
    // main thread (or deliberately leaked once the main loop has ended). A request released
    // without an answer is finished with a load error, so the engine lets go of it and its body
    // at once; the page's fetch rejects and no answer reaches it.
    virtual ~SchemeRequest() = default;

    // Any thread; the full request URL, valid while this request lives. Not copied.
    virtual std::string_view url() const = 0;
    // Main thread, as are the other readers below.
    virtual std::string method() const = 0;
    virtual runtime::HttpHeaders headers() const = 0;
    // The first value of the header of that name (case-insensitive), if present.
    virtual std::optional<std::string> header(std::string_view name) const = 0;

    using BodyRead = std::expected<std::vector<std::uint8_t>, std::string>;
    // What a body past the limit is answered with, whichever way it came.
    static std::string body_limit_fault(std::size_t limit) {
        return "request body larger than the limit of " + std::to_string(limit) + " bytes";
    }
    // Reads the body once, in pieces between other main-loop work, straight into the result;
    // `done` is called once on the main thread, possibly before this returns. A body of more
    // than `limit` bytes is not read past the limit: the error says so. A second read gives an
    // empty body.
    virtual void read_body(std::size_t limit, std::function<void(BodyRead)> done) = 0;
    // As `read_body`, for a body that is looked at but not kept: each piece is valid only during
    // its `on_piece` call, and no more than one piece is held at a time. `done` gets the fault,
    // or nothing once the last piece has been handed over.
    using PieceSink = std::function<void(std::span<const std::uint8_t> piece)>;
    using BodyScan = std::expected<void, std::string>;
    virtual void scan_body(std::size_t limit, PieceSink on_piece,
                           std::function<void(BodyScan)> done) = 0;

    // Main thread only; at most once. The body is handed to the engine without copying. An answer
    // to a request that the web view has cancelled, or whose web view is gone, is dropped
    // silently.
    virtual void respond(runtime::HttpResponse response) = 0;
};

}  // namespace kelto::platform
