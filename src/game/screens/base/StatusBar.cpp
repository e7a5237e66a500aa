/*
 * Runs one status bar shared by every playing screen, created on the first acquire and deleted on
 * the last release through a function-local static. It sits on no state stack: its host calls
 * enter, then update and draw each frame. Update copies the host controller's frustration,
 * experience, cash and clock into the bar's layout variables, turns the pause button into the
 * options, offers tutorial hints and reports a menu request to the host.
 */
#include "game/screens/base/StatusBar.h"

#include "app/GameManager.h"
#include "appcore/FrameSchedule.h"
#include "core/NameHash.h"
#include "game/rules/GameplayController.h"
#include "game/screens/base/StateWithStatusBar.h"
#include "game/screens/base/TutorialHints.h"
#include "layout/Layout.h"

#include <memory>

namespace Tolvik {

namespace {

constexpr uint32_t frust_val = JX::nameHash("frust_val");
constexpr uint32_t experience = JX::nameHash("exp");
constexpr uint32_t cash = JX::nameHash("cash");
constexpr uint32_t time_text = JX::nameHash("time");
constexpr uint32_t pause_click = JX::nameHash("pause_click");

struct Shared {
    std::unique_ptr<StatusBar> bar;
    int references = 0;
};

Shared& shared()
{
    static Shared instance;
    return instance;
}

} // namespace

StatusBar& StatusBar::acquire()
{
    Shared& s = shared();
    // Only the first acquire creates the bar; later ones share it.
    if (!s.bar)
        s.bar.reset(new StatusBar);
    ++s.references;
    return *s.bar;
}

void StatusBar::release()
{
    Shared& s = shared();
    // A release with no reference left does nothing, so an extra release can neither underflow the
    // count nor delete a bar still in use.
    if (s.references > 0 && --s.references == 0)
        s.bar.reset();
}

StatusBar::StatusBar()
    : GameState(id)
{
    flags |= Flag_NoTimerReset;
}

void StatusBar::enter()
{
    // The first enter loads the layout; a later enter restarts the loaded layout instead of
    // loading it again.
    if (!layout())
        LoadLayout(Slot_Main, layout_file);
    else if (entered_)
        layout()->Restart();
    entered_ = true;
    StartLayout(Slot_Main);
}

bool StatusBar::update(StateWithStatusBar& host)
{
    JX::Layout* bar = layout();
    if (!bar)
        return false;
    step = host.Step();
    // Under a sub-screen of its host the bar only shows.
    bar->inputEnabled = !host.sub_screen_open();
    GameState::Update();

    GameplayController& game = host.controller();
    JX::TString& value = bar->GetVariable(frust_val);
    value.format("%f", static_cast<double>(game.frustration()));
    bar->SetVariableInt(experience, static_cast<int>(game.experience()));
    bar->GetVariable(cash) = host.shows_cash_minus_bet() ? game.cash_minus_bet_text() : game.cash_text();
    TutorialHints& hints = TutorialHints::current();
    bar->GetVariable(time_text) = game.time_text();
    clock_change_in_ = game.time_text_change_in();

    bool menu = false;
    if (!host.switching_screens()) {
        // The pause flag is cleared before the options open, so one press opens them once.
        if (bar->GetVariable(pause_click).toInt() != 0) {
            bar->SetVariableInt(pause_click, 0);
            host.open_options();
        }
        // At most one hint is offered per frame, and the frustration notice wins over a level-up.
        if (game.take_frustration_notice())
            hints.offer(frustration_hint, bar);
        else if (game.take_level_up_notice())
            hints.offer(level_up_hint, bar);
        // While the host switches screens this stays false, even though the hints still follow the
        // bar below.
        menu = IsFinished(Slot_Main, false) && !hints.showing();
    }
    hints.update_with(step, *bar);
    return menu;
}

void StatusBar::draw()
{
    JX::Layout* bar = layout();
    if (!bar)
        return;
    bar->Draw();
    // The clock's text turns once a second: the window sleeps until then.
    JX::FrameSchedule::instance().changeIn(clock_change_in_);
}

} // namespace Tolvik
