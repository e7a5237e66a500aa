/*
 * Runs the achievements list screen. The constructor installs the condition handler and the
 * presenter's notification callback on the leaderboards store, and the destructor resets both
 * callbacks to empty ones. Enter loads the layout, writes every achievement's texts and earned
 * flag, and shows page 0. Update and HandleEvent turn pages or leave through turn_page and leave.
 * The current page lives in page_ and reaches the layout only through write_page.
 */
#include "game/screens/achievements/Achievements.h"

#include "app/GameManager.h"
#include "appcore/Input.h"
#include "appcore/LocaleManager.h"
#include "game/rules/GameplayController.h"
#include "game/rules/TextFormat.h"
#include "layout/Layout.h"
#include "online/Leaderboards.h"

namespace Tolvik {

Achievements::Achievements()
    : StateWithButtons(id)
    , handler_(controller())
    , presenter_(*manager)
{
    // The main menu's music plays on.
    flags |= Flag_Keep;
    handler_.install(*leaderboards);
    // The callback is bound to presenter_, a member of this screen, so it has to be removed before
    // presenter_ is destroyed.
    leaderboards->setNotificationCallback(
        JX::Leaderboards::AchievementCallback(&presenter_, &AchievementPresenter::present));
}

Achievements::~Achievements()
{
    // Both callbacks are cleared in the destructor body, while handler_ and presenter_ still
    // exist.
    leaderboards->setConditionCallback(JX::Leaderboards::AchievementCallback());
    leaderboards->setNotificationCallback(JX::Leaderboards::AchievementCallback());
}

bool Achievements::Enter()
{
    const bool loaded = LoadLayouts(
        "layout_enter_chip1.xml", "layout_achievements.xml", "layout_exit_chip1.xml", nullptr, nullptr);
    set_button_state("back", 1);
    write_achievements();
    page_ = 0;
    write_page();
    set_music_fade(false);
    // The base Enter runs even when the layouts failed to load. The result is true only if both
    // succeeded.
    return StateWithButtons::Enter() && loaded;
}

void Achievements::write_achievements()
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    JX::TString name;
    uint32_t earned = 0;
    // Layout variables are named by index, so id 3 fills title3, desc3 and got3. An achievement
    // the store does not find counts as not earned.
    for (uint32_t i = 0; i < achievement_count; ++i) {
        name.format("title%u", i);
        layout->GetVariable(name.c_str()) = locale->textOf(achievement_title_key(i).c_str());
        name.format("desc%u", i);
        layout->GetVariable(name.c_str()) = locale->textOf(achievement_description_key(i).c_str());
        const JX::Leaderboard_Achievement* achievement = leaderboards->FindAchievement(i);
        const bool got = achievement && achievement->unlocked;
        name.format("got%u", i);
        layout->SetVariableInt(name.c_str(), got ? 1 : 0);
        earned += got ? 1 : 0;
    }
    JX::TString count;
    // With 4 earned of 18, "4 / 18" fills the "%s" of the language file's ach_earned text.
    count.format("%u / %u", earned, achievement_count);
    JX::TString text;
    format_with_argument(text, locale->textOf("ach_earned").c_str(), count.c_str());
    set_text("ach_earned", text.c_str());
}

void Achievements::write_page()
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    layout->SetVariableInt("page", static_cast<int>(page_));
    JX::TString text;
    // Pages show 1-based, so page_ 0 of 3 pages reads "1 / 3".
    text.format("%u / %u", page_ + 1, page_count);
    set_text("page_text", text.c_str());
    // At the ends the buttons are dimmed rather than removed: "prev" on page 0, "next" on the last
    // page.
    set_button_state("prev", page_ > 0 ? page_button_shown : page_button_dimmed);
    set_button_state("next", page_ + 1 < page_count ? page_button_shown : page_button_dimmed);
}

void Achievements::turn_page(int direction)
{
    // A turn past either end returns early, so the layout is not rewritten.
    if (direction < 0 && page_ > 0)
        --page_;
    else if (direction > 0 && page_ + 1 < page_count)
        ++page_;
    else
        return;
    write_page();
}

void Achievements::Update()
{
    StateWithButtons::Update();
    // Clicks are not read while a screen switch runs, so a second leave cannot start during one.
    if (switching_screens())
        return;
    if (clicked("prev")) {
        reset_button("prev", false);
        turn_page(-1);
    }
    if (clicked("next")) {
        reset_button("next", false);
        turn_page(1);
    }
    if (clicked("back")) {
        reset_button("back", false);
        leave();
    }
}

bool Achievements::HandleEvent(int code)
{
    switch (code) {
    case JX::Input::Code_WheelForward:
        turn_page(-1);
        return true;
    case JX::Input::Code_WheelBackward:
        turn_page(1);
        return true;
    // Back is consumed even during a switch; it just does not leave then.
    case JX::Input::Code_Back:
        if (!switching_screens())
            leave();
        return true;
    default:
        // Every other code goes to the base class.
        return StateWithButtons::HandleEvent(code);
    }
}

void Achievements::leave()
{
    // Until there is a main menu, the way out is the quit screen.
    manager->SwitchTo(manager->GetStates().Find(screen_main_menu) ? screen_main_menu : screen_quit);
}

} // namespace Tolvik
