#include "game/screens/base/StateWithStatusBar.h"

#include "app/GameManager.h"
#include "appcore/Input.h"
#include "core/NameHash.h"
#include "game/rules/GameplayController.h"
#include "game/screens/achievements/GotAchievement.h"
#include "game/screens/achievements/LevelUp.h"
#include "game/screens/base/StatusBar.h"
#include "game/screens/base/TutorialHints.h"
#include "game/screens/menus/Options.h"
#include "game/screens/poker/WinningTable.h"
#include "game/screens/results/YouLost.h"
#include "game/screens/results/YouWin.h"
#include "layout/Layout.h"
#include "online/Leaderboards.h"

namespace Tolvik {

namespace {
constexpr uint32_t win_table = JX::nameHash("wintable");

constexpr bool is_ladder(int id)
{
    return id == screen_risk_all_or_nothing || id == screen_risk_time_to_gamble;
}

constexpr bool is_side_game(int id)
{
    return id >= screen_bigger_smaller && id <= screen_roulette;
}
} // namespace

StateWithStatusBar::StateWithStatusBar(int id)
    : StateWithButtons(id)
    , status_bar_(StatusBar::acquire())
{
    // A gamble that is lost ends on the loss screen; a won side game offers to collect or play on.
    if (is_ladder(id) || is_side_game(id))
        Children().RegisterState(new (std::nothrow) YouLost(screen_side_game_lost));
    // The pay table (the status bar's button, Y on a game controller) opens in the side games as
    // at the poker table, which registers its own.
    if (is_side_game(id)) {
        Children().RegisterState(new (std::nothrow) YouWin(nullptr));
        Children().RegisterState(new (std::nothrow) WinningTable);
    }
    Children().RegisterState(new (std::nothrow) Options(true));
    // Every playing screen shows a new level and an earned achievement.
    Children().RegisterState(new (std::nothrow) LevelUp);
    Children().RegisterState(new (std::nothrow) GotAchievement);
}

StateWithStatusBar::~StateWithStatusBar()
{
    StatusBar::release();
}

bool StateWithStatusBar::Enter()
{
    const bool entered = StateWithButtons::Enter();
    status_bar_.enter();
    return entered;
}

void StateWithStatusBar::Update()
{
    if (status_bar_.update(*this))
        leave_for_menu();
    controller().tick(step);
    StateWithButtons::Update();

    const bool switching = switching_screens();
    const bool entering = GetLayout(Slot_Enter) && !IsFinished(Slot_Enter, true);
    const bool idle = !(switching && !entering) && !sub_screen_open() && !TutorialHints::current().showing();
    const bool between = between_hands();
    if (idle && between)
        present_achievements();
    if (switching || sub_screen_open())
        return;
    // The pay table button is on the status bar.
    JX::Layout* bar = status_bar_.layout();
    if (bar && bar->HasVariable(win_table) && bar->GetVariable(win_table).toInt() != 0) {
        bar->SetVariableInt(win_table, 0);
        open_if_registered(screen_winning_table);
    }
    JX::Layout* layout = main_layout();
    if (layout && layout->inputEnabled && idle && between && controller().check_level_up())
        open_if_registered(screen_level_up);
    if (sub_screen_open())
        return;
    check_end_of_game(idle, between);
}

void StateWithStatusBar::present_achievements()
{
    // Achievements earned during a hand or a side game wait here until play is idle again.
    leaderboards->CheckAchievements();
    if (!achievement_popups_)
        return;
    // Everything queued by now goes into one pop-up: the presenter takes each unlock until it
    // refuses one.
    size_t queued = leaderboards->notificationCount();
    while (queued > 0) {
        leaderboards->PopNotification();
        const size_t left = leaderboards->notificationCount();
        if (left == queued)
            break;
        queued = left;
    }
}

void StateWithStatusBar::check_end_of_game(bool idle, bool between)
{
    if (controller().check_end()) {
        manager->SwitchTo(screen_game_over);
        return;
    }
    if (controller().game().game_finished && Id() == screen_poker && idle && between) {
        controller().clamp_and_submit();
        manager->SwitchTo(screen_game_finished);
    }
}

void StateWithStatusBar::DrawAfterMain()
{
    StateWithButtons::DrawAfterMain();
    status_bar_.draw();
}

bool StateWithStatusBar::HandleEvent(int code)
{
    if (code != JX::Input::Code_Back || switching_screens() || sub_screen_open())
        return false;
    open_options();
    return sub_screen_open();
}

void StateWithStatusBar::Relayout()
{
    StateWithButtons::Relayout();
    status_bar_.Relayout();
}

void StateWithStatusBar::open_options()
{
    if (!sub_screen_open())
        open_if_registered(screen_options);
}

bool StateWithStatusBar::open_if_registered(int sub_screen)
{
    if (!Children().Find(sub_screen))
        return false;
    open(sub_screen);
    return true;
}

void StateWithStatusBar::leave_for_menu()
{
    flags &= ~Flag_Keep;
    unloadPolicy = Unload_AtOnce;
    if (manager->GetStates().Find(screen_main_menu)) {
        manager->SwitchTo(screen_main_menu);
        return;
    }
    controller().save_mode();
    manager->SwitchTo(screen_quit);
}

} // namespace Tolvik
