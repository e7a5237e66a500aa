// DrawingWindowTest: a test fixture owning a hidden window for one test, with the design
// mapped onto the whole window, pixel coordinates on demand, and screenshots of what was
// drawn. Test thread only.
#pragma once

#include "Screenshot.h"

#include "data/ScreenMetrics.h"
#include "render/HiddenWindow.h"
#include "render/RAL.h"

#include <gtest/gtest.h>

#include <SDL.h>

class DrawingWindowTest : public testing::Test {
protected:
    // Opens the window and maps the design onto all of it, without letterbox bars.
    // Call through ASSERT_NO_FATAL_FAILURE.
    void openWindow(int width, int height)
    {
        ASSERT_TRUE(window_.open(width, height)) << SDL_GetError();
        JX::RAL::setScreenMetrics(
            JX::ScreenMetrics::forWindow(width, height, 240), static_cast<float>(width));
        JX::RAL::fitViewport(-1.0f, false);
    }

    // Pixel coordinates from the top-left, y down.
    static void screenProjection(float width, float height)
    {
        namespace RAL = JX::RAL;
        RAL::setMatrixMode(RAL::MatrixMode::Projection);
        RAL::loadIdentity();
        RAL::ortho(0, width, height, 0, -1, 1);
        RAL::setMatrixMode(RAL::MatrixMode::ModelView);
        RAL::loadIdentity();
    }

    // Reads the frame back and keeps it as <name>.png.
    Screenshot shoot(const char* name)
    {
        Screenshot shot;
        EXPECT_TRUE(shot.take(window_));
        EXPECT_FALSE(shot.save(name).empty());
        return shot;
    }

    JX::HiddenWindow window_;
};
