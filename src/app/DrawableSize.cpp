/*
 * Reports a window's OpenGL drawable size; on X11 it is replaced by the size the X server reports
 * for the window.
 */
#include "app/DrawableSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace JX {

void drawableSize(SDL_Window* window, int& width, int& height)
{
    SDL_GL_GetDrawableSize(window, &width, &height);
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Not an X11 window: the size SDL reported stays.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int realWidth = 0;
    unsigned int realHeight = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    // A failed query or a zero size leaves SDL's size in place.
    if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &realWidth, &realHeight,
            &border, &depth)
        && realWidth > 0 && realHeight > 0) {
        width = static_cast<int>(realWidth);
        height = static_cast<int>(realHeight);
    }
#endif
}

} // namespace JX
