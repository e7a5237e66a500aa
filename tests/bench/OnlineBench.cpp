// The game thread's only wait on the online worker: handing it a request and taking a reply.
// Each request goes to a port nobody listens on, so the worker is busy while the game hands
// over; the longest single hand-over is the figure that matters for a frame.
#include "online/OnlineWorker.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_OnlineHandOver(benchmark::State& state)
{
    JX::OnlineWorker worker;
    JX::OnlineWorker::Reply reply;
    for (auto _ : state) {
        // A few requests in flight at most, as the game has.
        if (worker.inFlight() < 4)
            benchmark::DoNotOptimize(worker.submit("http://127.0.0.1:1/"));
        benchmark::DoNotOptimize(worker.take(reply));
    }
    state.counters["longest hand-over ms"] = worker.longestHandOver() * 1000.0;
    worker.stop(std::chrono::seconds(1));
}
BENCHMARK(BM_OnlineHandOver)->Unit(benchmark::kMicrosecond);

} // namespace
