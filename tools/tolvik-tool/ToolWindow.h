// The hidden window that the drawing commands of tolvik-tool (render-text,
// texture) put the render layer's context on. They need a display: a desktop
// session or a virtual one such as `xvfb-run -a tolvik-tool ...`. Main thread only.
#pragma once

namespace JX {
class HiddenWindow;
}

namespace ToolCommands {

// Opens the window with an OpenGL context; on failure prints why (no display,
// no usable OpenGL) for the command and answers false.
bool openToolWindow(JX::HiddenWindow& window, int width, int height, const char* command);

} // namespace ToolCommands
