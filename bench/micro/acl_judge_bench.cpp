// Judging one bridge call against this program's access list, beside the bare lookup of the
// command in the allowed map as the floor.
#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>

#include "host/acl/judge_call.hpp"
#include "host/acl/origin.hpp"
#include "src/access_list.hpp"
#include "tests/support/manifest_command_families.hpp"

namespace {

using namespace kelto::host::acl;

// Times judge_call for a shell origin and for an https origin, next to a plain find in the allowed
// map and the classifying of an origin by itself. The cases share one access list, built on first
// use and kept for the whole run, so no loop pays for building it. Origins and command families
// are likewise prepared before the loops, which leaves just the call under test inside.
const AccessList& access_list() {
    static const AccessList list = kelto::app::build_access_list().value();
    return list;
}

// Parses the URL and builds a fresh classifier on each call, so it belongs in the setup and not
// inside a timed loop.
Origin classify(std::string_view caller) {
    return OriginClassifier::for_bundled_front_end({}).classify(
        kelto::runtime::Url::parse(caller).value());
}

void BM_FloorAllowedMapLookup(benchmark::State& state) {
    const auto& allowed = access_list().resolved.allowed;
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from dropping a lookup whose result is not used.
        benchmark::DoNotOptimize(allowed.find(std::string_view("plugin:window|title")));
    }
}
BENCHMARK(BM_FloorAllowedMapLookup);

void BM_JudgeLocalAllowedCall(benchmark::State& state) {
    const kelto::test::ManifestCommandFamilies families(access_list().manifests);
    const Origin origin = classify("shell://localhost/index.html");
    for (auto _ : state) {
        auto route = judge_call(access_list().resolved, {"plugin:window|title", "main", "main"},
                                origin, families);
        benchmark::DoNotOptimize(route);
    }
}
BENCHMARK(BM_JudgeLocalAllowedCall);

void BM_JudgeRemoteRefusedCall(benchmark::State& state) {
    const kelto::test::ManifestCommandFamilies families(access_list().manifests);
    const Origin origin = classify("https://apps.kelto.example/app");
    for (auto _ : state) {
        auto refusal = judge_call(access_list().resolved, {"plugin:app|version", "main", "main"},
                                  origin, families);
        benchmark::DoNotOptimize(refusal);
    }
}
BENCHMARK(BM_JudgeRemoteRefusedCall);

void BM_ClassifyRemoteOrigin(benchmark::State& state) {
    const auto classifier = OriginClassifier::for_bundled_front_end({});
    // Parsed once up front, so the loop measures classify without the cost of reading the URL.
    const auto caller = kelto::runtime::Url::parse("https://apps.kelto.example/app").value();
    for (auto _ : state) {
        auto origin = classifier.classify(caller);
        benchmark::DoNotOptimize(origin);
    }
}
BENCHMARK(BM_ClassifyRemoteOrigin);

}  // namespace
