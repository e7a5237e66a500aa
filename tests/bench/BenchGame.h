// What the benchmarks of the game's screens share: a frame clock that never sleeps and the
// resource list of the folder beside the program. Benchmark thread only.
#pragma once

#include "app/AnimationTimer.h"
#include "core/TString.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "data/Resources.h"

#include <chrono>
#include <cstdint>

namespace bench_game {

inline uint64_t steadyMicroseconds()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

inline uint64_t microsecondsPerSecond()
{
    return 1000000;
}

inline void noSleep(int) { }

// The frame timer's clock, unpaced: frames run as fast as they are drawn.
inline const JX::FrameClock unpaced {steadyMicroseconds, microsecondsPerSecond, noSleep};

// Reads res.xml from the resource folder afresh, for a viewport of that size.
inline bool readResourceList(int viewportWidth, int viewportHeight)
{
    JX::Resources::instance().clear();
    JX::TString list;
    return JX::readWholeFile("res.xml", JX::PathBuilder::Slot_Resources, list)
        && JX::Resources::instance().define(list, viewportWidth, viewportHeight);
}

} // namespace bench_game
