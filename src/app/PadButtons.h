// PadButtons: the game controller's buttons as the game uses them: the event code each gives
// (as the key it stands for would) and the name scripts use for it. Constant data; any thread.
#pragma once

#include <SDL_gamecontroller.h>

#include <string>

namespace JX {

struct PadButton {
    const char* name;
    SDL_GameControllerButton button;
    // Input::Code.
    int code;
    // Moves the focus: repeats while held, as the left stick does.
    bool direction;
};

class PadButtons {
public:
    // The button of that name ("A", "B", "X", "Y", "Start", "Back", "LB", "RB", "Up", "Down",
    // "Left", "Right"), or null.
    static const PadButton* Named(const std::string& name);
    // The game's use of an SDL button, or null for a button the game leaves alone.
    static const PadButton* Of(int button);
    // The names, for messages: "A, B, X, ...".
    static std::string NameList();
};

} // namespace JX
