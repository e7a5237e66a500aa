// What the benchmarks of the casino's screens share: a frame clock that never waits, the
// resource list of the folder beside the program read for a window size, and frames played
// until a screen is where a benchmark wants it, in a bounded number of fixed steps (a busy
// machine makes them slower, never more numerous). Benchmark thread only.
#pragma once

#include "app/GameManager.h"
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

// Frames as fast as they come.
inline const JX::FrameClock unpaced {steadyMicroseconds, microsecondsPerSecond, noSleep};

// Every frame moves the game on by this, whatever it cost.
constexpr float frameStep = 1.0f / 60.0f;
// No wait of a benchmark lasts more frames than this (a minute of game time).
constexpr int frameLimit = 3600;

// Plays frames (frame()) until done() holds, at most frameLimit of them; false when it never
// did.
template <typename Done, typename Frame>
bool playFramesUntil(Done done, Frame frame)
{
    for (int played = 0; played < frameLimit; ++played) {
        if (done())
            return true;
        frame();
    }
    return done();
}

// The same with the manager's frames (Update, then Draw).
template <typename Done>
bool playUntil(JX::GameManager& manager, Done done)
{
    return playFramesUntil(done, [&manager] {
        manager.Update();
        manager.Draw();
    });
}

inline bool readResourceList(int viewportWidth, int viewportHeight)
{
    JX::Resources::instance().clear();
    JX::TString list;
    return JX::readWholeFile("res.xml", JX::PathBuilder::Slot_Resources, list)
        && JX::Resources::instance().define(list, viewportWidth, viewportHeight);
}

} // namespace bench_game
