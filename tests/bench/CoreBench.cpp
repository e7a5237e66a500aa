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

void BM_NameHash(benchmark::State& state)
{
    const auto names = layoutNames();
    size_t bytes = 0;
    for (const auto& name : names)
        bytes += name.size();
    for (auto _ : state)
        for (const auto& name : names)
            benchmark::DoNotOptimize(JX::nameHash(name.c_str()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_NameHash);

void BM_NameHashNoCase(benchmark::State& state)
{
    const auto names = layoutNames();
    size_t bytes = 0;
    for (const auto& name : names)
        bytes += name.size();
    for (auto _ : state)
        for (const auto& name : names)
            benchmark::DoNotOptimize(JX::nameHashNoCase(name.c_str()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_NameHashNoCase);

void BM_TStringFormatReused(benchmark::State& state)
{
    JX::TString text;
    long value = 0;
    for (auto _ : state) {
        ++value;
        text.format("%ld $ %s %.2f", value, "cash", 0.5 * static_cast<double>(value));
        benchmark::DoNotOptimize(text.c_str());
    }
}
BENCHMARK(BM_TStringFormatReused);

void BM_TStringFormatFresh(benchmark::State& state)
{
    long value = 0;
    for (auto _ : state) {
        JX::TString text;
        ++value;
        text.format("%ld $ %s %.2f", value, "cash", 0.5 * static_cast<double>(value));
        benchmark::DoNotOptimize(text.c_str());
    }
}
BENCHMARK(BM_TStringFormatFresh);

} // namespace
