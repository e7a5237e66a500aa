// HiddenWindow: an invisible window that holds the render layer's context, for tools and
// tests that draw without showing anything and read the frame back. Owned by its creator;
// main thread only; one at a time, like the context itself.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace JX {

class HiddenWindow {
public:
    HiddenWindow() = default;
    ~HiddenWindow() { close(); }
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;

    // Starts SDL's video, creates the window and a usable context on it; never asks the
    // user anything. False (and nothing left open) when any step fails.
    [[nodiscard]] bool open(int width, int height);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    SDL_Window* window() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The frame being drawn as RGBA rows from the top: width × height × 4 bytes.
    [[nodiscard]] bool readFrame(uint8_t* rgba) const;

private:
    SDL_Window* window_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool videoStarted_ = false;
};

} // namespace JX
