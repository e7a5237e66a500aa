/*
 * Opens the hidden drawing window after first checking that a display variable is set, so a
 * missing display gets a plain message instead of SDL's error.
 */
#include "ToolWindow.h"

#include "Commands.h"

#include "render/HiddenWindow.h"

#include <SDL.h>

#include <cstdlib>

namespace {

bool isSet(const char* variable)
{
    // An empty value counts the same as an unset one.
    const char* value = std::getenv(variable);
    return value && *value;
}

} // namespace

bool ToolCommands::openToolWindow(JX::HiddenWindow& window, int width, int height, const char* command)
{
    // Say plainly what is missing rather than pass on the window system's error.
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        fail("%s: needs a display (DISPLAY is not set); run it as xvfb-run -a tolvik-tool %s ...", command,
            command);
        return false;
    }
    if (!window.open(width, height)) {
        fail("%s: cannot open a window with OpenGL (%s)", command, SDL_GetError());
        return false;
    }
    return true;
}
