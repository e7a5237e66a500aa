/*
 * Modal quit question: the quit button switches to the quit screen, and the stay button closes the
 * question.
 */
#include "game/screens/menus/QuitQuestion.h"

#include "app/GameManager.h"

namespace Tolvik {

QuitQuestion::QuitQuestion()
    : StateWithButtons(id)
{
    flags |= Flag_Modal;
}

bool QuitQuestion::Enter()
{
    const bool loaded
        = LoadLayouts("layout_enter_sub.xml", "layout_quit_question.xml", "layout_exit_sub.xml", nullptr, nullptr);
    return StateWithButtons::Enter() && loaded;
}

void QuitQuestion::Update()
{
    StateWithButtons::Update();
    // Clicks are ignored without a parent, or while the parent or this screen is switching, so one
    // click cannot start a second switch.
    if (const GameState* parent = Parent(); !parent || parent->Children().IsSwitching() || switching_screens())
        return;
    if (clicked("quit")) {
        reset_button("quit", false);
        manager->SwitchTo(screen_quit);
    } else if (clicked("stay")) {
        reset_button("stay", false);
        close();
    }
}

} // namespace Tolvik
