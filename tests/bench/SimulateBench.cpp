// Simulated video-poker hands: the table's hand flow with its reels stepped
// frame by frame, the controller and the luck assistance, as the simulate command plays them.
#include "game/rules/PokerSimulation.h"

#include <benchmark/benchmark.h>

namespace {

using Tolvik::SimulationOptions;

void BM_SimulateHands(benchmark::State& state)
{
    const SimulationOptions::Hold hold
        = state.range(0) != 0 ? SimulationOptions::Hold::suggested : SimulationOptions::Hold::none;
    Tolvik::PokerSimulation simulation({.seed = 2024, .mode = 0, .hold = hold, .bet = 1});
    for (auto _ : state) {
        if (!simulation.play_hand()) {
            state.SkipWithError("the table stalled");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_SimulateHands)->Arg(1)->Arg(0)->ArgName("suggested");

} // namespace
