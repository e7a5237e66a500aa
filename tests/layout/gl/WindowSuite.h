// WindowSuite: a test fixture whose tests share one hidden window of the given size
// (a busy virtual X server now and then refuses a connection, so a suite opens one),
// with the design fitted to it before each test. Test thread only.
#pragma once

#include "data/ScreenMetrics.h"
#include "render/HiddenWindow.h"
#include "render/RAL.h"

#include <gtest/gtest.h>

#include <SDL.h>

template <int Width, int Height> class WindowSuite : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window_ = new JX::HiddenWindow;
        // Each test's SetUp reports a window that failed to open.
        static_cast<void>(window_->open(Width, Height));
    }
    static void TearDownTestSuite()
    {
        delete window_;
        window_ = nullptr;
    }

    // Fails the test when the window could not be opened. Derived fixtures call it
    // through ASSERT_NO_FATAL_FAILURE.
    void SetUp() override
    {
        ASSERT_TRUE(window_->isOpen()) << SDL_GetError();
        JX::RAL::setScreenMetrics(
            JX::ScreenMetrics::forWindow(Width, Height, 240), static_cast<float>(Width));
        JX::RAL::fitViewport(JX::RAL::designAspect, false);
    }

    static const JX::HiddenWindow& window() { return *window_; }

private:
    static inline JX::HiddenWindow* window_ = nullptr;
};
