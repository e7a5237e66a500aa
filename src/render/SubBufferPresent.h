// SubBufferPresent: shows rectangles of the window's back buffer without a swap, where the
// window system offers it (GLX_MESA_copy_sub_buffer, which leaves the back buffer as it is),
// so that a frame that changed a few pixels sends only those to the screen. Main thread only,
// with the window's context current.
#pragma once

namespace JX::RAL {

// True when the current context's window system can show a rectangle of the back buffer.
bool subBufferPresentAvailable();
// Shows that rectangle (window pixels, origin bottom-left) of the back buffer in the window.
void presentSubBuffer(int x, int y, int width, int height);

} // namespace JX::RAL
