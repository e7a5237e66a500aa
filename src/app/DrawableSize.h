// drawableSize: the size of a window's OpenGL drawing area as the window system has it, which
// is what the frame must be drawn at. Used by the main window; main thread only.
#pragma once

struct SDL_Window;

namespace JX {

// On X11 the size comes from the server: SDL reports the size it asked for (the display's, on
// a switch to full screen) also when no window manager carried the change out. Elsewhere, the
// drawable size SDL reports.
void drawableSize(SDL_Window* window, int& width, int& height);

} // namespace JX
