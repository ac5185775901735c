/*
 * Plays the engine's side of a scheme request: it serves the given URL, method, headers and body,
 * and keeps the answer for the test. Each access except the URL raises `reads`, so a test can tell
 * whether the host looked past the URL. A body is handed over once, whole or in pieces, and is
 * empty afterwards. The counters and the answer are plain fields, so a test must wait for work on
 * another thread to finish before it reads them.
 */
#pragma once
// A custom-scheme request with the parts a test gives it, recording what the host did with it.
#include <algorithm>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/scheme_request.hpp"

namespace kelto::test {

class FakeSchemeRequest final : public platform::SchemeRequest {
  public:
    explicit FakeSchemeRequest(std::string url, std::string method = "GET",
                               runtime::HttpHeaders headers = {},
                               std::vector<std::uint8_t> body = {})
        : url_(std::move(url)),
          method_(std::move(method)),
          headers_(std::move(headers)),
          body_(std::move(body)) {}

    std::string_view url() const override { return url_; }
    std::string method() const override {
        ++reads;
        return method_;
    }
    runtime::HttpHeaders headers() const override {
        ++reads;
        return headers_;
    }
    std::optional<std::string> header(std::string_view name) const override {
        ++reads;
        // The first equal key wins, and the comparison folds no case.
        for (const auto& [key, value] : headers_) {
            if (key == name) {
                return value;
            }
        }
        return std::nullopt;
    }
    // Answers at once, as the engine does for a body it holds whole.
    void read_body(std::size_t limit, std::function<void(BodyRead)> done) override {
        ++reads;
        ++body_reads;
        if (body_fault) {
            done(std::unexpected(*body_fault));
            return;
        }
        // A body of exactly `limit` bytes passes: with a limit of 4, four bytes are read and five
        // are refused. A refused body stays in place.
        if (body_.size() > limit) {
            done(std::unexpected(body_limit_fault(limit)));
            return;
        }
        done(std::exchange(body_, {}));
    }
    // Hands the body over in pieces of `piece_size` bytes.
    void scan_body(std::size_t limit, PieceSink on_piece,
                   std::function<void(BodyScan)> done) override {
        ++reads;
        ++body_scans;
        if (body_.size() > limit) {
            done(std::unexpected(body_limit_fault(limit)));
            return;
        }
        const auto body = std::exchange(body_, {});
        // With the default piece size, 10000 bytes arrive as 4096, 4096 and 1808; an empty body
        // yields no piece, only the final `done`. The spans point into the local `body`, so they
        // end with this call. `piece_size` must be above zero, or `at` would not advance.
        for (std::size_t at = 0; at < body.size(); at += piece_size) {
            on_piece(std::span(body).subspan(at, std::min(piece_size, body.size() - at)));
        }
        done({});
    }
    void respond(runtime::HttpResponse answer) override {
        ++responses;
        response = std::move(answer);
        responded_on = std::this_thread::get_id();
        // Runs last and on the responding thread, so the hook already finds the answer and the
        // thread recorded.
        if (on_respond) {
            on_respond();
        }
    }

    // Method, header and body reads.
    mutable int reads = 0;
    int body_reads = 0;
    int body_scans = 0;
    std::size_t piece_size = 4096;
    // Set: reading the body fails, for this reason.
    std::optional<std::string> body_fault;
    int responses = 0;
    std::optional<runtime::HttpResponse> response;
    std::thread::id responded_on;
    std::function<void()> on_respond;

  private:
    std::string url_;
    std::string method_;
    runtime::HttpHeaders headers_;
    std::vector<std::uint8_t> body_;
};

}  // namespace kelto::test
