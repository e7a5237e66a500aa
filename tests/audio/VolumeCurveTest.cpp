/*
 * Checks that volumeCurve maps a volume onto a 128-step table of gains. Values at or below zero
 * and NaN give silence, and one or more gives full gain. In between, each step reads a table
 * entry, and the gain never falls as the volume rises.
 */
#include "audio/VolumeCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using JX::volumeCurve;

TEST(VolumeCurve, MapsVolumesToTableGains)
{
    struct Case {
        const char* name;
        float volume;
        float gain;
    };
    const Case cases[] = {
        {"negative is silent", -0.2f, 0.0f},
        {"zero is silent", 0.0f, 0.0f},
        {"not a number is silent", std::nanf(""), 0.0f},
        {"first step", 1.0f / 128.0f, 0.001f},
        {"just below the first step", 0.9f / 128.0f, 0.0f},
        {"half is entry 64", 0.5f, 0.123f},
        {"a quarter is entry 32", 0.25f, 0.053f},
        {"0.99 is entry 126", 0.99f, 0.97f},
        {"just below one is the last entry", 0.9999f, 0.99f},
        {"one is full gain", 1.0f, 1.0f},
        {"above one is full gain", 1.5f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(volumeCurve(c.volume), c.gain) << c.name;
}

TEST(VolumeCurve, NeverFallsAsTheVolumeRises)
{
    // Compares the midpoints of neighbouring steps, so each table entry is checked against the
    // next one.
    for (int step = 1; step < 128; ++step)
        EXPECT_LE(volumeCurve((step - 0.5f) / 128.0f), volumeCurve((step + 0.5f) / 128.0f))
            << "step " << step;
}

} // namespace
