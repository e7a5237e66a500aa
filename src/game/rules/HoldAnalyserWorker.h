// HoldAnalyserWorker: builds the hold analyser's tables (about a second of work, 37 MB) on a
// thread of its own, so the game's thread never waits for them; the game takes the analyser
// at the start of a frame once it is built. Owned by the poker table; its functions are
// called on the user-interface thread only.
#pragma once

#include "game/rules/HoldAnalyser.h"

#include <atomic>
#include <memory>
#include <thread>

namespace Tolvik {

class HoldAnalyserWorker {
public:
    HoldAnalyserWorker() = default;
    HoldAnalyserWorker(const HoldAnalyserWorker&) = delete;
    HoldAnalyserWorker& operator=(const HoldAnalyserWorker&) = delete;
    // Waits for a build still running (it cannot be cut short).
    ~HoldAnalyserWorker();

    // Starts the build unless it was started before.
    void start();
    bool started() const { return started_; }
    // The analyser once the build has finished (null before, and when memory ran out).
    const HoldAnalyser* ready();
    // Waits for the build to finish: for scripted play, which must see the same on every run.
    const HoldAnalyser* wait();

private:
    void finish();

    std::thread thread_;
    // Written by the worker before it sets done_; read here only after done_ was seen.
    std::unique_ptr<HoldAnalyser> built_;
    std::atomic<bool> done_ {false};
    bool started_ = false;
};

} // namespace Tolvik
