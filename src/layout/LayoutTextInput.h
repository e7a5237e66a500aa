// LayoutTextInput: the process-wide state of typing into a layout text field:
// whether text input is active, the one pending typed character the window
// stores between frames, and the edit buffer. Single instance; the window
// writes it and the layouts consume it. User-interface thread only.
#pragma once

#include "core/TString.h"

namespace JX {

struct LayoutTextInput {
    static LayoutTextInput& instance();

    // Switches text input on with the text being edited, clearing any pending character.
    void Begin(const TString& target);
    void End();

    bool active = false;
    // The system shows a keyboard of its own on the screen while text input is on (the window
    // says so when it opens); the game then draws none.
    bool systemKeyboard = false;
    // The last typed character not yet consumed; 0 = none.
    char pending = 0;
    TString buffer;
};

} // namespace JX
