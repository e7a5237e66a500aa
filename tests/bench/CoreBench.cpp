// Name hashing and string formatting: both run in every parser and every frame's text updates.
#include "core/NameHash.h"
#include "core/TString.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> layoutNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < 256; ++i)
        names.push_back("layout_item_" + std::to_string(i) + (i % 3 ? "_click" : "_state"));
    return names;
}

template <uint32_t (*Hash)(const char*, int)>
void BM_NameHash(benchmark::State& state)
{
    const auto names = layoutNames();
    size_t bytes = 0;
    for (const auto& name : names)
        bytes += name.size();
    for (auto _ : state)
        for (const auto& name : names)
            benchmark::DoNotOptimize(Hash(name.c_str(), 0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_NameHash<JX::nameHash>)->Name("BM_NameHash");
BENCHMARK(BM_NameHash<JX::nameHashNoCase>)->Name("BM_NameHashNoCase");

// Formatting into a reused string (the steady state of a frame) and into a fresh one.
void BM_TStringFormat(benchmark::State& state)
{
    const bool reuse = state.range(0) != 0;
    JX::TString reused;
    long value = 0;
    for (auto _ : state) {
        JX::TString fresh;
        JX::TString& text = reuse ? reused : fresh;
        ++value;
        text.format("%ld $ %s %.2f", value, "cash", 0.5 * static_cast<double>(value));
        benchmark::DoNotOptimize(text.c_str());
    }
}
BENCHMARK(BM_TStringFormat)->ArgName("reused")->Arg(1)->Arg(0);

} // namespace
