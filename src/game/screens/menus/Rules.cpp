/*
 * Modal help panel whose only button closes it.
 */
#include "game/screens/menus/Rules.h"

namespace Tolvik {

Rules::Rules()
    : StateWithButtons(id)
{
    flags |= Flag_Modal;
}

bool Rules::Enter()
{
    const bool loaded
        = LoadLayouts("layout_enter_sub.xml", "layout_rules.xml", "layout_exit_sub.xml", nullptr, nullptr);
    return StateWithButtons::Enter() && loaded;
}

void Rules::Update()
{
    StateWithButtons::Update();
    // Forced on every frame, so the close button stays available whatever the layout set.
    set_button_state("close", 1);
    // Clicks wait while there is no parent or the parent is switching screens.
    if (const GameState* parent = Parent(); !parent || parent->Children().IsSwitching())
        return;
    if (clicked("close")) {
        reset_button("close", false);
        close();
    }
}

} // namespace Tolvik
