/*
 * Shows the win screen in two modes, set by whether a poker table is given. After a hand, Enter
 * picks the layout by the hand's rank, writes its name and unlocks its achievement. Each Update
 * then waits for "cashin", or "risk" when a ladder is registered, and stores the choice in
 * decision_. After a side game, the shown sum counts up to the current win. Collecting switches to
 * the poker table and is paid in Leave, while "risk" closes this screen. Once decided, Update
 * stops offering buttons and hints.
 */
#include "game/screens/results/YouWin.h"

#include "app/GameManager.h"
#include "appcore/LocaleManager.h"
#include "game/rules/GameplayController.h"
#include "game/rules/GameplayServices.h"
#include "game/rules/HandInfo.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/base/TutorialHints.h"
#include "game/screens/poker/Poker.h"
#include "layout/Layout.h"

#include <cmath>

namespace Tolvik {

namespace {
constexpr int win_hint = 7;
constexpr int cashin_hint = 8;
constexpr int risk_hint = 9;
} // namespace

YouWin::YouWin(Poker* table)
    : StateWithButtons(table ? screen_poker_won : screen_side_game_won)
    , table_(table)
{
    flags |= Flag_Modal | Flag_NoTimerReset | Flag_GameSpeed;
}

bool YouWin::Enter()
{
    set_gamble_lost(false);
    bool loaded = false;
    if (table_) {
        const int32_t rank = table_->rules().hand().rank;
        // A straight or better also selects the time-to-gamble ladder in gamble_target; lower
        // hands select all-or-nothing.
        straight_or_better_ = rank >= hand_straight;
        loaded = LoadLayouts("layout_enter_sub.xml", straight_or_better_ ? "layout_you_win2.xml" : "layout_you_win.xml",
            "layout_exit_sub.xml", nullptr, nullptr);
        const HandInfo& hand = hand_info(rank);
        write_texts();
        if (hand.achievement_id != HandInfo::no_achievement)
            controller().services().unlock_achievement(hand.achievement_id);
    } else {
        loaded = LoadLayouts("layout_enter_sub.xml", "layout_subgame_win.xml", "layout_exit_sub.xml", nullptr, nullptr);
        if (JX::Layout* layout = main_layout())
            layout->SendCommand("!enable", "collect_fx");
    }
    // Both values are reset on each entry, so a new win never starts decided or with the count
    // already done.
    decision_ = undecided;
    count_up_timer_ = count_up_seconds;
    return StateWithButtons::Enter() && loaded;
}

void YouWin::write_texts()
{
    if (table_)
        set_text("title", locale->textOf(hand_info(table_->rules().hand().rank).locale_key).c_str());
}

void YouWin::Update()
{
    // A press while the win counts up shows the whole win at once; the choice waits for the next.
    if (hurried(!table_ && decision_ == undecided && count_up_timer_ > 0.0f))
        count_up_timer_ = 0.0f;
    StateWithButtons::Update();
    if (!table_)
        count_up();
    // After a choice, no button state or hint is written again.
    if (decision_ != undecided)
        return;
    if (table_)
        decide_after_hand();
    else
        decide_after_side_game();
    set_button_state("cashin", cashin_look);
    // With no ladder registered, "risk" stays at state 0.
    set_button_state("risk", gamble_target() != 0 ? risk_look : 0);
    // Hints are offered only after a poker hand and only while undecided. The risk hint appears
    // only when a ladder exists.
    if (table_ && decision_ == undecided) {
        TutorialHints& hints = TutorialHints::current();
        hints.offer(win_hint, nullptr);
        hints.offer(cashin_hint, nullptr);
        if (gamble_target() != 0)
            hints.offer(risk_hint, nullptr);
    }
}

// The shown sum runs from the win before the side game to the new win, and jumps to the end
// once the player has decided.
void YouWin::count_up()
{
    if (decision_ != undecided)
        count_up_timer_ = 0.0f;
    else
        count_up_timer_ = std::fmax(count_up_timer_ - AnimationStep(), 0.0f);
    const double w = static_cast<double>(controller().win_sum());
    const double l = static_cast<double>(controller().game().last_win);
    // With a win of 500, a last win of 200 and half the time left, the sum shown is 500 - 300 ×
    // 0.5 = 350.
    const auto shown = static_cast<int64_t>(std::trunc(w + (l - w) * count_up_timer_ / count_up_seconds + 0.5));
    set_text("winsuminc", controller().format_money(shown).c_str());
}

// Once a timed game's time has run out the win is collected: no new gamble starts.
bool YouWin::collect_chosen()
{
    return clicked("cashin") || controller().time_over();
}

void YouWin::decide_after_hand()
{
    if (collect_chosen()) {
        reset_button("cashin", false);
        // After a poker hand, the win is paid here at once. A side-game win is paid in Leave
        // instead.
        close();
        set_button_state("risk", 0);
        controller().cash_in();
        decision_ = collect;
    } else if (gamble_target() != 0 && clicked("risk")) {
        reset_button("risk", false);
        // Switching to the ladder leaves the win unpaid; the ladder decides what becomes of it.
        manager->SwitchTo(gamble_target());
        set_button_state("cashin", 0);
        decision_ = gamble;
    }
}

void YouWin::decide_after_side_game()
{
    if (collect_chosen()) {
        reset_button("cashin", false);
        // Only the decision is stored here. Leave pays the win when the switch takes this screen
        // away.
        manager->SwitchTo(screen_poker);
        set_button_state("risk", 0);
        decision_ = collect;
    } else if (clicked("risk")) {
        reset_button("risk", false);
        // Gambling on after a side game closes this screen without paying.
        close();
        set_button_state("cashin", 0);
        decision_ = gamble;
    }
}

int YouWin::gamble_target() const
{
    // Without a table the result is never 0, so "risk" is always offered after a side game.
    if (!table_)
        return screen_side_game_won;
    const int ladder = straight_or_better_ ? screen_risk_time_to_gamble : screen_risk_all_or_nothing;
    return manager->GetStates().Find(ladder) ? ladder : 0;
}

void YouWin::Leave()
{
    // A gamble leaves the win unpaid; only a collect pays it.
    if (!table_ && decision_ == collect)
        controller().cash_in();
    StateWithButtons::Leave();
}

} // namespace Tolvik
