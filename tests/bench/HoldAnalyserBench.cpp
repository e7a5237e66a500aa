// The strategy coach's hold analyser: its tables are built off the game's thread, and
// one decision's advice runs on it (budget: 1 ms a decision, 1 s a build).
#include "core/Random.h"
#include "game/rules/HoldAnalyser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Tolvik::CardSet;
using Tolvik::Hand;
using Tolvik::HoldAnalyser;

// Deals as the table makes them, each with five more cards seen and gone (the first
// draw's discards, dead for the last draw).
struct Decision {
    Hand cards;
    CardSet dead = 0;
};

std::vector<Decision> decisions(size_t count)
{
    JX::seed(39);
    std::vector<Decision> out(count);
    for (Decision& decision : out) {
        CardSet seen = 0;
        for (size_t i = 0; i < 2 * Tolvik::hand_size; ++i) {
            Tolvik::Card card;
            do
                Tolvik::draw_random_card(card);
            while (seen & Tolvik::card_bit(static_cast<unsigned>(Tolvik::card_number(card))));
            seen |= Tolvik::card_bit(static_cast<unsigned>(Tolvik::card_number(card)));
            if (i < Tolvik::hand_size)
                decision.cards[i] = card;
            else
                decision.dead |= Tolvik::card_bit(static_cast<unsigned>(Tolvik::card_number(card)));
        }
    }
    return out;
}

std::unique_ptr<HoldAnalyser> built_on_a_worker()
{
    std::unique_ptr<HoldAnalyser> analyser;
    std::thread worker([&analyser] { analyser = HoldAnalyser::build(); });
    worker.join();
    return analyser;
}

// The tables, built on a thread of their own as the game must.
void BM_HoldTablesBuild(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(built_on_a_worker());
}
BENCHMARK(BM_HoldTablesBuild)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime()->UseRealTime();

// One decision's advice: the first of two draws (no card dead) or the last (five dead).
void BM_HoldAdvice(benchmark::State& state)
{
    static const std::unique_ptr<HoldAnalyser> analyser = built_on_a_worker();
    const unsigned draws = static_cast<unsigned>(state.range(0));
    const std::vector<Decision> all = decisions(1024);
    size_t next = 0;
    for (auto _ : state) {
        const Decision& decision = all[next++ % all.size()];
        benchmark::DoNotOptimize(analyser->advise(decision.cards, draws, draws == 1 ? decision.dead : 0));
    }
}
BENCHMARK(BM_HoldAdvice)->Arg(2)->Arg(1)->ArgName("draws")->Unit(benchmark::kMicrosecond);

} // namespace
