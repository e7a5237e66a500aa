// Poker hand rating: runs after every deal and draw and in every luck check of a hand.
#include "core/Random.h"
#include "game/rules/Card.h"
#include "game/rules/HandEvaluation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using Tolvik::Hand;

// Hands as the table deals them: five independent cards, no card twice.
std::vector<Hand> dealt_hands(size_t count)
{
    JX::seed(2024);
    std::vector<Hand> hands(count);
    for (Hand& hand : hands) {
        for (size_t i = 0; i < hand.size(); ++i) {
            do
                Tolvik::draw_random_card(hand[i]);
            while (std::find(hand.begin(), hand.begin() + static_cast<long>(i), hand[i])
                != hand.begin() + static_cast<long>(i));
        }
    }
    return hands;
}

void BM_EvaluateHand(benchmark::State& state)
{
    const bool suggest = state.range(0) != 0;
    const std::vector<Hand> hands = dealt_hands(4096);
    Tolvik::HandEvaluation evaluation;
    for (auto _ : state) {
        for (const Hand& hand : hands)
            benchmark::DoNotOptimize(evaluation.evaluate(hand, suggest, nullptr));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * hands.size()));
}
BENCHMARK(BM_EvaluateHand)->Arg(0)->Arg(1)->ArgName("suggest");

} // namespace
