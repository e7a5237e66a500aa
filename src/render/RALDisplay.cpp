/*
 * Maps the game's fitted design size onto the window, using the metrics and the virtual width that
 * setScreenMetrics stores. fitViewport derives the viewport, and the mapping and scissor helpers
 * then read that viewport back from the state. Call fitViewport after each setScreenMetrics so the
 * conversions match the window.
 */
#include "render/RALState.h"

namespace JX::RAL {

void setScreenMetrics(const ScreenMetrics& metrics, float virtualWidth)
{
    state().metrics = metrics;
    state().virtualWidth = virtualWidth;
}

const ScreenMetrics& getScreenMetrics()
{
    return state().metrics;
}

void fitViewport(float aspect, bool fullWindow)
{
    State& s = state();
    const float fittedWidth = s.virtualWidth;
    const float fittedHeight = s.metrics.virtualHeight;
    const int windowWidth = s.metrics.windowWidth;
    const int windowHeight = s.metrics.windowHeight;
    const float pixelScale = s.metrics.scale;
    // The fitted size is truncated to whole units, and getFittedSize reports it in that form.
    s.fittedWidth = static_cast<int>(fittedWidth);
    s.fittedHeight = static_cast<int>(fittedHeight);

    if (fullWindow) {
        const float width = fittedWidth * pixelScale;
        setViewport(static_cast<int>((windowWidth - width) * 0.5f),
            static_cast<int>((windowHeight - fittedHeight) * 0.5f), static_cast<int>(width),
            static_cast<int>(fittedHeight));
        return;
    }
    int width = static_cast<int>(fittedWidth);
    int height = static_cast<int>(fittedHeight);
    // Fits the aspect to the fitted height first and narrows it when that is too wide. For
    // example, with aspect 2 and a fitted size of 1000×600, the width 1200 exceeds 1000, so the
    // result is 1000×500.
    if (aspect >= 0.0f) {
        width = static_cast<int>(aspect * fittedHeight);
        if (width > fittedWidth) {
            width = static_cast<int>(fittedWidth);
            height = static_cast<int>(fittedWidth / aspect);
        }
    }
    if (width == 0)
        width = 1;
    if (height == 0)
        height = 1;
    // Only the width is scaled by the metrics' pixel scale; the height stays in fitted units. The
    // result is then centred in the window by halving the leftover space.
    width = static_cast<int>(width * pixelScale);
    setViewport((windowWidth - width) / 2, (windowHeight - height) / 2, width, height);
}

void windowToViewport(float& x, float& y, bool alreadyRelative)
{
    const int* viewport = state().viewport;
    if (!alreadyRelative) {
        x -= viewport[0];
        y -= viewport[1];
    }
    // Before the first viewport there is nothing to map onto.
    if (viewport[2] > 0)
        x /= viewport[2];
    if (viewport[3] > 0)
        y /= viewport[3];
}

void viewportToWindow(float& x, float& y)
{
    const int* viewport = state().viewport;
    x = static_cast<float>(viewport[0]) + x * static_cast<float>(viewport[2]);
    y = static_cast<float>(viewport[1]) + y * static_cast<float>(viewport[3]);
}

void getFittedSize(int& width, int& height)
{
    width = state().fittedWidth;
    height = state().fittedHeight;
}

void getViewportSize(int& width, int& height)
{
    width = state().viewport[2];
    height = state().viewport[3];
}

void setScissorRect(float x, float y, float width, float height)
{
    const int* viewport = state().viewport;
    const float vx = static_cast<float>(viewport[0]);
    const float vy = static_cast<float>(viewport[1]);
    const float vw = static_cast<float>(viewport[2]);
    const float vh = static_cast<float>(viewport[3]);
    // Flips y from top-down viewport units to OpenGL's bottom-up pixels. With a viewport of (0, 0,
    // 800, 600), y 0.1 and height 0.2 give a box at y = 600 − (60 + 120) = 420 that is 120 pixels
    // high.
    setScissor(static_cast<int>(vx + vw * x), static_cast<int>(vy + vh - (vh * y + vh * height)),
        static_cast<int>(vw * width), static_cast<int>(vh * height));
}

// The index comes from the screen metrics' own classification of the window aspect.
int selectAspectIndex()
{
    return state().metrics.aspectClass();
}

float getAspectRatio(int index)
{
    if (index < 0 || index >= ScreenMetrics::aspectCount)
        return 0.0f;
    return ScreenMetrics::aspectRatios[index];
}

int getResolutionClass()
{
    return state().metrics.sizeClass();
}

} // namespace JX::RAL
