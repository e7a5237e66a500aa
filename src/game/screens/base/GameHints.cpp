/*
 * Holds the casino's fixed table of tutorial hints and offers it three ways: as a span, as a
 * lookup of the status-bar flag by hint number, and as a one-time registration with the tutorial
 * overlay. LiveScreens answers the gameplay rules' two questions by reading the overlay's modal
 * flag and the sub-screen currently open on the manager's top-level screen.
 */
#include "game/screens/base/GameHints.h"

#include "app/GameManager.h"
#include "app/GameState.h"
#include "core/TString.h"
#include "game/screens/base/ScreenId.h"
#include "layout/Tutorials.h"

namespace Tolvik {

namespace {

// Entries run in rising number with 26 and 27 skipped, so a hint's number is not its position in
// the array: position 26 holds hint 28. The last field defaults to false, so only the five entries
// marked true (6, 28, 29, 38, 39) point at status-bar items.
constexpr GameHint hints[] = {
    {0, screen_poker, "play", "startplay"},
    {1, screen_poker, "bet", "bet"},
    {2, screen_poker, "hold2", "hold1"},
    {3, screen_poker, "hold1", "hold2"},
    {4, screen_poker, "play", "play2"},
    {5, screen_poker, "play", "play3"},
    {6, screen_poker, "winningtable", "winningtable", true},
    {7, screen_poker_won, "txt6", "win"},
    {8, screen_poker_won, "cashin", "cashin"},
    {9, screen_poker_won, "risk", "risk"},
    {10, screen_risk_all_or_nothing, "risk", "risk_riskbtn"},
    {11, screen_risk_all_or_nothing, "risk", "risk_riskbtn2"},
    {12, screen_risk_all_or_nothing, "risk", "risk_riskbtn3"},
    {13, screen_risk_all_or_nothing, "cashin", "subgame_cashin"},
    {14, screen_risk_all_or_nothing, "share", "share"},
    {15, screen_bigger_smaller, "panel", "lh_general"},
    {16, screen_bigger_smaller, "lower", "lh_lower"},
    {17, screen_bigger_smaller, "higher", "lh_higher"},
    {18, screen_blackjack, "card", "bj_card"},
    {19, screen_blackjack, "card", "bj_card2"},
    {20, screen_blackjack, "rest", "bj_rest"},
    {21, screen_blackjack, "slot1", "bj_bankcard"},
    {22, screen_blackjack, "", "bj_result1"},
    {23, screen_blackjack, "", "bj_result2"},
    {24, screen_blackjack, "", "bj_result3"},
    {25, screen_blackjack, "", "bj_result4"},
    {28, screen_poker, "exit", "exit", true},
    {29, screen_poker, "frustometer", "frustraise", true},
    {30, screen_risk_time_to_gamble, "risk", "risk2_riskbtn"},
    {31, screen_risk_time_to_gamble, "risk", "risk2_riskbtn2"},
    {32, screen_risk_time_to_gamble, "cashin", "risk2_gamble"},
    {33, screen_street_shuffle, "card1", "monte_redqueen"},
    {34, screen_street_shuffle, "start", "monte_start"},
    {35, screen_street_shuffle, "bet1", "monte_bet"},
    {36, screen_roulette, "red", "roulette_select"},
    {37, screen_roulette, "start", "roulette_start"},
    {38, screen_poker, "crown", "crown", true},
    {39, screen_poker, "pause", "pause", true},
};

} // namespace

std::span<const GameHint> game_hints()
{
    return hints;
}

bool hint_on_status_bar(int index)
{
    // A linear search by number; a number with no entry, such as 26, gives false, the same answer
    // as a hint that is not on the status bar.
    for (const GameHint& hint : hints)
        if (hint.index == index)
            return hint.on_status_bar;
    return false;
}

void register_game_hints(JX::Tutorials& tutorials)
{
    for (const GameHint& hint : hints) {
        // Skipping numbers the overlay already knows keeps a rebuilt poker table from registering
        // a hint twice.
        if (tutorials.Find(hint.index))
            continue;
        JX::Tutorial_Item* item = tutorials.Register(hint.index, hint.item, hint.screen);
        // A failed registration skips only that entry, so the remaining hints still register.
        if (!item)
            continue;
        // The doubled percent writes a single percent sign, so key "bet" gives the text
        // "%tut_bet".
        item->text2.format("%%tut_%s", hint.key);
        item->modal = true;
    }
}

LiveScreens::LiveScreens(JX::GameManager& manager, JX::Tutorials& tutorials)
    : manager_(manager)
    , tutorials_(tutorials)
{
}

bool LiveScreens::tutorial_hint_showing() const
{
    return tutorials_.IsModal();
}

bool LiveScreens::clock_paused_by_sub_screen() const
{
    const JX::GameState* screen = manager_.GetStates().Current();
    // No top-level screen or no open sub-screen gives false; otherwise the sub-screen's id decides
    // through pauses_game_clock, so an open options screen (5) stops the clock.
    const JX::GameState* sub_screen = screen ? screen->Children().Current() : nullptr;
    return sub_screen && pauses_game_clock(sub_screen->Id());
}

} // namespace Tolvik
