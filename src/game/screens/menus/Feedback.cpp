/*
 * Implements the poker table's feedback request: when it is due, and what each answer does to the
 * player's cash and the stored setting.
 */
#include "game/screens/menus/Feedback.h"

#include "appcore/Settings.h"
#include "game/rules/GameModes.h"
#include "game/rules/GameplayController.h"

namespace Tolvik {

Feedback::Feedback()
    : StateWithButtons(id)
{
    flags |= Flag_Modal;
    // The setting starts empty, which counts as not answered.
    settings->registerKey(answered_setting, "");
}

// Due only at multiples of 50 that differ from the last offer: 100 hands after an offer at 50 is
// due; 50 again, 0 or 75 is not. Timed modes and players who have answered are never asked.
bool Feedback::due(int32_t mode, uint32_t hands_played, bool answered, uint32_t last_offered)
{
    return !is_timed_mode(mode) && !answered && hands_played != last_offered && hands_played >= hands_between_offers
        && hands_played % hands_between_offers == 0;
}

bool Feedback::Enter()
{
    const bool loaded = LoadLayouts("layout_enter_sub.xml", "layout_feedback.xml", "layout_exit_sub.xml", nullptr, nullptr);
    return StateWithButtons::Enter() && loaded;
}

void Feedback::Update()
{
    StateWithButtons::Update();
    // Choices are ignored while the parent stack switches screens.
    if (const GameState* parent = Parent(); parent && parent->Children().IsSwitching())
        return;
    if (variable_int("positive") != 0 || variable_int("negative") != 0) {
        // Both thumbs pay the thank-you once and store the answer, so due turns false from then
        // on; "later" stores nothing, so the table asks again at the next multiple.
        controller().add_cash(thank_you_cash);
        settings->setInt(answered_setting, 1);
        close();
    } else if (variable_int("dontask") != 0) {
        settings->setInt(answered_setting, 1);
        close();
    } else if (variable_int("later") != 0) {
        close();
    }
}

} // namespace Tolvik
