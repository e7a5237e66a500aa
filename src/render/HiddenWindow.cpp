/*
 * Opens an invisible SDL window with an OpenGL context through the render layer. It tears both
 * down in reverse order and reads the drawn frame back with rows flipped to top-down.
 */
#include "render/HiddenWindow.h"

#include "render/RAL.h"

#include <SDL.h>

#include <algorithm>

namespace JX {

bool HiddenWindow::open(int width, int height)
{
    // Closing first makes open callable on an already open window, and any failing step leaves
    // everything closed.
    close();
    if (width <= 0 || height <= 0 || !RAL::startVideo())
        return false;
    videoStarted_ = true;
    RAL::requestPixelFormat();
    window_ = SDL_CreateWindow("Tolvik", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr || !RAL::tryCreateContext(window_)) {
        close();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void HiddenWindow::close()
{
    if (window_ != nullptr) {
        RAL::destroyContext();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    // Video is quit only when this object started it.
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
    width_ = 0;
    height_ = 0;
}

bool HiddenWindow::readFrame(uint8_t* rgba) const
{
    if (window_ == nullptr || !RAL::readPixels(0, 0, width_, height_, rgba))
        return false;
    // OpenGL counts rows from the bottom.
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    // Rows are swapped from both ends toward the middle: with height 3, rows 0 and 2 swap and row
    // 1 stays.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = rgba + top * rowBytes;
        std::swap_ranges(a, a + rowBytes, rgba + bottom * rowBytes);
    }
    return true;
}

} // namespace JX
