// AnimationTimer: measures the time between two frames on a high-resolution counter.
// FrameClock is the counter and the sleep the frame loop uses; tests put a clock of
// their own in its place. Owned by the game manager; user-interface thread only.
#pragma once

#include <cstdint>

namespace JX {

struct FrameClock {
    // The counter's current value and its ticks per second.
    uint64_t (*counter)();
    uint64_t (*frequency)();
    void (*sleepMilliseconds)(int milliseconds);

    // A steady clock with nanosecond ticks and the thread's sleep.
    static const FrameClock& system();
};

class AnimationTimer {
public:
    // The step the timer reports right after a reset.
    static constexpr double resetStep = 1.0 / 60.0;

    // Reads the counter's frequency (0 is taken as 1), then resets.
    explicit AnimationTimer(const FrameClock& clock);

    // The step becomes 1/60 s and the next tick measures from now.
    void Reset();
    // Measures the time since the previous tick (or reset).
    void Tick();

    double StepSeconds() const { return stepSeconds_; }
    double StepMilliseconds() const { return stepMilliseconds_; }
    // Counts ticks from 1 after a reset; skips 0 when it wraps.
    int TickNumber() const { return tickNumber_; }
    const FrameClock& Clock() const { return clock_; }

private:
    FrameClock clock_;
    double stepSeconds_ = resetStep;
    double stepMilliseconds_ = resetStep * 1000.0;
    double millisecondsPerTick_ = 1.0;
    uint64_t previous_ = 0;
    uint64_t now_ = 0;
    int tickNumber_ = 1;
};

} // namespace JX
