// ScreenMetrics: a snapshot of the drawing surface's size, scale, density and
// orientation, with the aspect and size classes derived from it. Plain value;
// any thread (it holds no shared state).
#pragma once

namespace JX {

struct ScreenMetrics {
    // The standard aspect table: even entries landscape, odd entries portrait.
    static constexpr int aspectCount = 8;
    static constexpr float aspectRatios[aspectCount]
        = {4.0f / 3.0f, 3.0f / 4.0f, 3.0f / 2.0f, 2.0f / 3.0f, 16.0f / 9.0f, 9.0f / 16.0f, 1.6f, 0.625f};

    // Every screen of the game is designed for 16:9 in landscape.
    static constexpr float designAspect = 16.0f / 9.0f;

    int windowWidth = 1024;
    int windowHeight = 768;
    float virtualHeight = 768.0f;
    float scale = 1.0f;
    int maxDimension = 1024;
    int density = 240;
    bool landscape = true;

    // The metrics of a surface of the given size at scale 1, in landscape.
    static ScreenMetrics forWindow(int width, int height, int density);

    // Index into aspectRatios of the entry nearest to the window's ratio, searching
    // only the half that matches the orientation; ties keep the lower index.
    int aspectClass() const;
    // 0 up to 480 pixels on the longer side, 1 up to 800, 2 up to 1024, 3 above.
    int sizeClass() const;
    // Fits the largest rectangle of the aspect class's ratio into the window (bars at the
    // sides or at the top and bottom): sets the virtual height and answers the virtual
    // width, both divided by the scale.
    float fitToAspectClass();
};

} // namespace JX
