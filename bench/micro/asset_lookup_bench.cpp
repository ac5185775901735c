// Looking up the forwarding page in the embedded asset table, which decompresses it afresh each
// time through 4096-byte buffers. Two floors: a lookup of a missing key (the search alone), and
// libbrotli's one-shot decoder on the same stream into a buffer of the known size.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <algorithm>
#include <vector>

#include "src/embedded.hpp"
#include "tools/generated_content.hpp"

namespace {

void BM_FloorAssetLookupMissingKey(benchmark::State& state) {
    const auto assets = kelto::app::make_embedded_assets();
    for (auto _ : state) {
        benchmark::DoNotOptimize(assets->get("/missing.html"));
    }
}
BENCHMARK(BM_FloorAssetLookupMissingKey);

void BM_FloorBrotliOneShotDecode(benchmark::State& state) {
    const auto entries = kelto::generated::embedded_assets();
    const auto entry = std::ranges::find(entries, std::string_view("/index.html"),
                                         &kelto::host::EmbeddedAsset::key);
    const auto page_size = kelto::app::make_embedded_assets()->get("/index.html")->size();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> out(page_size);
        std::size_t out_size = out.size();
        const auto result = BrotliDecoderDecompress(entry->stream.size(), entry->stream.data(),
                                                    &out_size, out.data());
        bytes += result == BROTLI_DECODER_RESULT_SUCCESS ? out_size : 0;
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_FloorBrotliOneShotDecode);

void BM_AssetLookupForwardingPage(benchmark::State& state) {
    const auto assets = kelto::app::make_embedded_assets();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto page = assets->get("/index.html");
        bytes += page ? page->size() : 0;
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_AssetLookupForwardingPage);

}  // namespace
