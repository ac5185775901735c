// Looking up the forwarding page in the embedded asset table, which decompresses it afresh each
// time, beside a lookup of a missing key (the search alone) as the floor.
#include <benchmark/benchmark.h>

#include "src/embedded.hpp"

namespace {

void BM_FloorAssetLookupMissingKey(benchmark::State& state) {
    const auto assets = kelto::app::make_embedded_assets();
    for (auto _ : state) {
        benchmark::DoNotOptimize(assets->get("/missing.html"));
    }
}
BENCHMARK(BM_FloorAssetLookupMissingKey);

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
