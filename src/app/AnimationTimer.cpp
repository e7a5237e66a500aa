/*
 * Supplies the frame loop's default clock: a steady clock counted in nanoseconds, plus a thread
 * sleep. AnimationTimer turns the counter's difference between two ticks into a step in both
 * milliseconds and seconds.
 */
#include "app/AnimationTimer.h"

#include <chrono>
#include <thread>

namespace JX {

namespace {

uint64_t steadyNanoseconds()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

uint64_t nanosecondsPerSecond()
{
    return 1000000000u;
}

void sleepFor(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

const FrameClock& FrameClock::system()
{
    static const FrameClock clock {steadyNanoseconds, nanosecondsPerSecond, sleepFor};
    return clock;
}

AnimationTimer::AnimationTimer(const FrameClock& clock)
    : clock_(clock)
{
    const uint64_t frequency = clock_.frequency();
    // The system clock's 1000000000 ticks per second give 0.000001 ms per tick; a frequency of 0
    // would divide by zero, so it counts as 1.
    millisecondsPerTick_ = 1000.0 / static_cast<double>(frequency != 0 ? frequency : 1);
    Reset();
}

void AnimationTimer::Reset()
{
    stepSeconds_ = resetStep;
    stepMilliseconds_ = resetStep * 1000.0;
    now_ = clock_.counter();
    previous_ = now_;
    tickNumber_ = 1;
}

void AnimationTimer::Tick()
{
    now_ = clock_.counter();
    // A counter that went back gives a negative step rather than an enormous one.
    const auto ticks = static_cast<int64_t>(now_ - previous_);
    stepMilliseconds_ = static_cast<double>(ticks) * millisecondsPerTick_;
    stepSeconds_ = stepMilliseconds_ * 0.001;
    previous_ = now_;
    // The addition is unsigned, so the count wraps rather than overflowing a signed int.
    tickNumber_ = static_cast<int>(static_cast<unsigned>(tickNumber_) + 1u);
    if (tickNumber_ == 0)
        tickNumber_ = 1;
}

} // namespace JX
