// RecordingTest: a fixture that puts the render layer on the recording driver with a fresh
// context (default state set, its calls already taken), and takes the context down after.
#pragma once

#include "RecordingDriver.h"
#include "render/RAL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Calls = std::vector<std::string>;

// How many of the calls start with the prefix.
inline size_t countCalls(const Calls& calls, const std::string& prefix)
{
    return size_t(std::count_if(
        calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

class RecordingTest : public testing::Test {
protected:
    void SetUp() override
    {
        recorder() = Recorder();
        JX::RAL::installDriver(&recordingDriver());
        ASSERT_TRUE(JX::RAL::tryCreateContext(fakeWindow()));
        recorder().take();
    }

    void TearDown() override
    {
        JX::RAL::destroyContext();
        JX::RAL::installDriver(nullptr);
    }

    // Draws nothing but flushes the cache; answers the calls made, without the draw itself.
    static Calls flushed()
    {
        JX::RAL::drawArrays(JX::RAL::Primitive::Triangles, 0, 0);
        Calls calls = recorder().take();
        calls.pop_back();
        return calls;
    }
};
