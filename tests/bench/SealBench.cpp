// Throughput of sealing and unsealing a save-sized XML-like text, with and
// without compression.
#include "data/SealedText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// About 20 KB in the shape of a score table file.
JX::TString scoreTableText()
{
    std::string text = "<leaderboards>\n";
    // Rows are added until the text passes 20 000 characters.
    for (int i = 0; text.size() < 20000; ++i) {
        // Row i = 1, for example, has mode 1, name Player 919 (7919 % 1000) and cash 1137 (1000 +
        // 137).
        text += "  <score mode=\"" + std::to_string(i % 4) + "\" name=\"Player "
            + std::to_string(i * 7919 % 1000) + "\" cash=\"" + std::to_string(1000 + i * 137 % 90000)
            + "\" date=\"2024-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) + "\"/>\n";
    }
    text += "</leaderboards>\n";
    return JX::TString().assign(text.data(), text.size());
}

void BM_Seal(benchmark::State& state)
{
    const bool compress = state.range(0) != 0;
    const JX::TString text = scoreTableText();
    for (auto _ : state) {
        // A fresh copy each iteration, because seal changes its argument in place.
        JX::TString sealed = text;
        JX::seal(sealed, compress);
        benchmark::DoNotOptimize(sealed.data());
    }
    // Bytes are counted from the plain text, so both compress settings are measured against the
    // same input size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.length()));
}
BENCHMARK(BM_Seal)->Arg(0)->Arg(1)->ArgName("compress");

void BM_Unseal(benchmark::State& state)
{
    const bool compress = state.range(0) != 0;
    const JX::TString text = scoreTableText();
    JX::TString sealed = text;
    JX::seal(sealed, compress);
    for (auto _ : state) {
        // Copied from the sealed text each iteration, because unseal works on its argument in
        // place.
        JX::TString plain = sealed;
        benchmark::DoNotOptimize(JX::unseal(plain));
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.length()));
}
BENCHMARK(BM_Unseal)->Arg(0)->Arg(1)->ArgName("compress");

} // namespace
