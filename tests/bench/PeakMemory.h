// Peak memory of a case run in a fresh copy of this program: the benchmarks share one process
// whose peak only grows, so each measured case gets its own. Benchmark thread only.
#pragma once

#include <benchmark/benchmark.h>

namespace bench_memory {

// A case: true when it ran to its end.
using Case = bool (*)();

// Registers a case under its name, at static initialisation like the benchmarks (the value
// only lets it sit in a namespace-scope initialiser).
bool addCase(const char* name, Case run);
// When the arguments are "--peak-memory-of NAME", runs that case and gives the exit status
// (0 when it ran to its end); otherwise -1 and nothing runs.
int runRequestedCase(int argc, char** argv);
// Runs the case in a child copy of this program: the peak resident size of the child's own
// memory in megabytes, or a negative value when it could not start or did not run to its end.
double peakMegabytes(const char* name);
// The benchmark of a case: its peak in the counter "peak MB", or the benchmark marked skipped
// with the failure when the case did not run to its end.
void measurePeak(benchmark::State& state, const char* name, const char* failure);

} // namespace bench_memory
