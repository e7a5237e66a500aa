// RecordingTest: a fixture that puts the render layer on the recording driver with a fresh
// context (default state set, its calls already taken), and takes the context down after.
#pragma once

#include "RecordingDriver.h"
#include "render/RAL.h"

#include <gtest/gtest.h>

using Calls = std::vector<std::string>;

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
