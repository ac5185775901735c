// The host's logic for one small local-scheme answer, as the page's fetch of a five-byte text file
// gets it: the answer as a value and the headers as the engine receives them, from a table held
// in memory (no file system). The floor is what a bare handler does: copy the bytes and pick a
// content type.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/asset_source.hpp"
#include "host/core/config.hpp"
#include "host/scheme/answer_local_request.hpp"
#include "host/scheme/delivery_headers.hpp"

namespace {

class TableSource final : public kelto::host::AssetSource {
  public:
    std::unique_ptr<kelto::host::AssetEntry> find(std::string_view key) const override {
        const auto found = table_.find(key);
        return found == table_.end() ? nullptr : std::make_unique<Entry>(found->second);
    }
    std::size_t longest_key() const override { return 255; }
    std::vector<kelto::host::CspHash> csp_hashes(std::string_view) const override { return {}; }

  private:
    class Entry final : public kelto::host::AssetEntry {
      public:
        explicit Entry(const std::string& bytes) : bytes_(bytes) {}
        std::size_t size() const override { return bytes_.size(); }
        std::optional<std::vector<std::uint8_t>> read() const override {
            return std::vector<std::uint8_t>(bytes_.begin(), bytes_.end());
        }

      private:
        const std::string& bytes_;
    };

    std::map<std::string, std::string, std::less<>> table_{
        {"/ping.txt", "pong\n"}, {"/index.html", "<!doctype html><p>page</p>"}};
};

void BM_FloorSmallFileAnswer(benchmark::State& state) {
    const std::string bytes = "pong\n";
    for (auto _ : state) {
        std::vector<std::uint8_t> body(bytes.begin(), bytes.end());
        const char* type = std::string_view("/ping.txt").ends_with(".txt") ? "text/plain" : "";
        benchmark::DoNotOptimize(body);
        benchmark::DoNotOptimize(type);
    }
}
BENCHMARK(BM_FloorSmallFileAnswer);

void BM_LocalSchemeSmallFileAnswer(benchmark::State& state) {
    const TableSource assets;
    const kelto::host::SecurityConfig security;
    const std::string origin = "shell://localhost";
    for (auto _ : state) {
        auto response = kelto::host::scheme::answer_local_request_within(
            "shell://localhost/ping.txt", origin, assets, security, 256 * 1024);
        response->headers = kelto::host::scheme::engine_delivery_headers(
            std::move(response->headers), response->body.size());
        benchmark::DoNotOptimize(response);
    }
}
BENCHMARK(BM_LocalSchemeSmallFileAnswer);

}  // namespace
