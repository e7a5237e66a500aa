#include "app/PadButtons.h"

#include "appcore/Input.h"

namespace JX {

namespace {

// South confirms as Enter, east backs out as Escape, west presses the primary button, north
// opens the pay table as P, Start pauses, Back opens the coach's panel as C; the shoulders page as Page Up and Page Down, the
// d-pad moves the focus as the arrows.
constexpr PadButton buttons[] = {
    {"A", SDL_CONTROLLER_BUTTON_A, Input::Code_Confirm, false},
    {"B", SDL_CONTROLLER_BUTTON_B, Input::Code_Back, false},
    {"X", SDL_CONTROLLER_BUTTON_X, Input::Code_Primary, false},
    {"Y", SDL_CONTROLLER_BUTTON_Y, Input::Code_PayTable, false},
    {"Start", SDL_CONTROLLER_BUTTON_START, Input::Code_Pause, false},
    {"Back", SDL_CONTROLLER_BUTTON_BACK, Input::Code_Coach, false},
    {"LB", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Input::Code_WheelForward, false},
    {"RB", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Input::Code_WheelBackward, false},
    {"Up", SDL_CONTROLLER_BUTTON_DPAD_UP, Input::Code_WheelForward, true},
    {"Down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, Input::Code_WheelBackward, true},
    {"Left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, Input::Code_Left, true},
    {"Right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Input::Code_Right, true},
};

} // namespace

const PadButton* PadButtons::Named(const std::string& name)
{
    for (const PadButton& button : buttons)
        if (name == button.name)
            return &button;
    return nullptr;
}

const PadButton* PadButtons::Of(int button)
{
    for (const PadButton& entry : buttons)
        if (entry.button == button)
            return &entry;
    return nullptr;
}

std::string PadButtons::NameList()
{
    std::string list;
    for (const PadButton& button : buttons)
        list += (list.empty() ? "" : ", ") + std::string(button.name);
    return list;
}

} // namespace JX
