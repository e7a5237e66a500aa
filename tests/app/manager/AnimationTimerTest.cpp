// The frame timer: steps measured on the counter at its frequency, and what a reset does.
#include "app/AnimationTimer.h"

#include <gtest/gtest.h>

#include <cstdint>

using JX::AnimationTimer;
using JX::FrameClock;

namespace {

uint64_t ticks = 0;
uint64_t ticksPerSecond = 0;

uint64_t counter()
{
    return ticks;
}

uint64_t frequency()
{
    return ticksPerSecond;
}

void noSleep(int) { }

TEST(AnimationTimer, MeasuresTheTicksBetweenTwoTicksAtTheCountersFrequency)
{
    const struct Case {
        const char* name;
        uint64_t frequency;
        uint64_t elapsed;
        double milliseconds;
    } cases[] = {
        {"microsecond counter", 1000000, 25000, 25.0},
        {"millisecond counter", 1000, 40, 40.0},
        // A counter that reports no frequency counts whole seconds.
        {"no frequency reported", 0, 2, 2000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ticksPerSecond = c.frequency;
        AnimationTimer timer(FrameClock {counter, frequency, noSleep});
        EXPECT_DOUBLE_EQ(timer.StepSeconds(), AnimationTimer::resetStep);
        EXPECT_EQ(timer.TickNumber(), 1);
        ticks += c.elapsed;
        timer.Tick();
        EXPECT_DOUBLE_EQ(timer.StepMilliseconds(), c.milliseconds);
        EXPECT_DOUBLE_EQ(timer.StepSeconds(), c.milliseconds * 0.001);
        EXPECT_EQ(timer.TickNumber(), 2);

        // A reset starts measuring from now.
        ticks += c.elapsed;
        timer.Reset();
        EXPECT_DOUBLE_EQ(timer.StepSeconds(), AnimationTimer::resetStep);
        EXPECT_EQ(timer.TickNumber(), 1);
        timer.Tick();
        EXPECT_DOUBLE_EQ(timer.StepMilliseconds(), 0.0);
    }
}

} // namespace
