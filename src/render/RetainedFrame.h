// RetainedFrame: the game's picture kept in an offscreen colour buffer between frames. A frame's
// draw calls are recorded (FrameRecorder); the buffer is copied into the window, only the
// rectangles whose pixels changed since the last frame are redrawn there, and those are copied
// back into the buffer. Where the window system can show parts of the back buffer without a
// swap, a frame between idle waits shows only those rectangles, and the back buffer, still
// holding the picture on show, needs no copy of the kept one the next time. Without framebuffer objects, or when the buffer cannot be made, every
// frame is drawn straight into the window. Owned by the game manager; main thread only.
#pragma once

#include "render/FrameRecorder.h"

#include <cstdint>

namespace JX::RAL {

class RetainedFrame {
public:
    RetainedFrame() = default;
    ~RetainedFrame();
    RetainedFrame(const RetainedFrame&) = delete;
    RetainedFrame& operator=(const RetainedFrame&) = delete;

    // On by default; off draws every frame straight into the window.
    void setEnabled(bool on);
    // Starts a frame of a width × height window: true when its draw calls are recorded (then
    // finish draws and shows them), false when they go straight to the window.
    bool begin(int width, int height);
    // Puts the kept picture into the window's back buffer, redraws what changed and keeps it
    // (the caller swaps). False when nothing changed: the window's back buffer is left alone,
    // since the picture on show is already the frame's.
    bool finish();
    // Shows what finish drew: only its changed rectangles when regions is true and the window
    // system can (frames between idle waits: such a present is not paced by the display),
    // else the whole back buffer by a swap.
    void present(bool regions);
    // The next frame redraws the whole window (a full frame's overdraw, a new context).
    void redrawWhole() { whole_ = true; }
    // Something else drew into the window's back buffer: the next frame copies the kept picture in.
    void forgetWindow() { backHoldsShown_ = false; }
    // Reads the kept picture, width × height RGBA bytes of the last finish (rows bottom-up);
    // false when no picture is kept.
    [[nodiscard]] bool readKept(uint8_t* rgba) const;
    int keptWidth() const { return width_; }
    int keptHeight() const { return height_; }
    // Window pixels the last finish redrew.
    long long redrawnPixels() const { return redrawnPixels_; }

private:
    bool prepareBuffer(int width, int height);
    // Copies a rectangle between framebuffers (0: the window's).
    void copy(unsigned from, unsigned to, const PixelRect& rect) const;
    void releaseBuffer();

    FrameRecorder recorder_;
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    int width_ = 0;
    int height_ = 0;
    long long redrawnPixels_ = 0;
    bool enabled_ = true;
    bool failed_ = false;
    bool whole_ = false;
    // The window's back buffer holds the picture on show (shown since without a swap).
    bool backHoldsShown_ = false;
    // The last finish drew its damage rectangles into the window over that picture.
    bool damageDrawn_ = false;
};

} // namespace JX::RAL
