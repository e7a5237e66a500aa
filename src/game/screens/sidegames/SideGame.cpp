/*
 * Turns input and layout events into the SideGameView answers that the reel games' rules ask for.
 * Mouse-wheel events become a one-frame key press naming up_button or down_button. pressed then
 * merges that key press, a held button and a click, using press_taken_ so that one physical press
 * is not counted twice. The other view calls pass straight through to the screen bases and the
 * tutorial hints.
 */
#include "game/screens/sidegames/SideGame.h"

#include "appcore/Input.h"
#include "core/NameHash.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/base/TutorialHints.h"
#include "layout/Layout.h"

#include <cstring>

namespace Tolvik {

namespace {
constexpr uint32_t takes_input = JX::nameHash("takes_input");

bool same_button(const char* a, const char* b)
{
    // A null on either side never matches, so a cleared key_press_ or press_taken_ matches no
    // button.
    return a && b && std::strcmp(a, b) == 0;
}
} // namespace

SideGame::SideGame(int id, const char* layout_file)
    : SideGameScreen(id, layout_file)
    , reel_sounds_(sound)
    , table_sounds_(reel_sounds_)
{
}

bool SideGame::Enter()
{
    // Presses left from the last visit are cleared before the base loads the layouts.
    key_press_ = nullptr;
    press_taken_ = nullptr;
    return SideGameScreen::Enter();
}

bool SideGame::HandleEvent(int code)
{
    const bool forward = code == JX::Input::Code_WheelForward;
    // Other codes (Escape opens the options) are the status bar screen's.
    if (!forward && code != JX::Input::Code_WheelBackward)
        return SideGameScreen::HandleEvent(code);
    // A wheel event while the game takes no presses records nothing and returns false.
    if (!takes_presses())
        return false;
    key_press_ = forward ? up_button() : down_button();
    return true;
}

bool SideGame::takes_presses() const
{
    const JX::Layout* layout = main_layout();
    return layout && layout->inputEnabled && !covered() && !hint_showing() && !switching_screens();
}

bool SideGame::covered() const
{
    return sub_screen_open();
}

bool SideGame::hint_showing() const
{
    return TutorialHints::current().showing();
}

bool SideGame::gamble_lost() const
{
    return Tolvik::gamble_lost();
}

void SideGame::accept_input(bool accepts)
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    layout->inputEnabled = accepts;
    // The focus ring shows only while a key would do something.
    layout->SetVariableInt(takes_input, accepts ? 1 : 0);
}

bool SideGame::pressed(const char* button)
{
    // Order matters: a key press is checked first and cleared, so it counts once, while a held
    // button counts on every frame it is held and is remembered in press_taken_.
    if (same_button(key_press_, button)) {
        key_press_ = nullptr;
        return true;
    }
    if (held(button)) {
        press_taken_ = button;
        return true;
    }
    if (!clicked(button))
        return false;
    // Enter on the button, or a click whose press was not seen; the click ending a press the
    // game took is used up.
    reset_button(button, false);
    // Example: the rules take "card" while it is held, so press_taken_ is set; the click at
    // release is reset and returns false because press_taken_ matches. A click with no held frames
    // before it returns true.
    const bool fresh = !same_button(press_taken_, button);
    press_taken_ = nullptr;
    return fresh;
}

void SideGame::release(const char* button)
{
    reset_button(button, false);
}

void SideGame::set_button_state(const char* button, int32_t state)
{
    StateWithButtons::set_button_state(button, state);
}

void SideGame::offer_hint(int hint)
{
    TutorialHints::current().offer(hint, nullptr);
}

void SideGame::show_result(bool won)
{
    open_result(won);
}

void SideGame::return_to_table()
{
    leave_after_loss();
}

} // namespace Tolvik
