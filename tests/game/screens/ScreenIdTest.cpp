/*
 * Checks two screen-id predicates against tables of screen ids and expected answers: whether a
 * previous screen counts as a menu, and whether a sub-screen pauses a timed game's clock.
 */
#include "game/screens/base/ScreenId.h"

#include <gtest/gtest.h>

namespace Tolvik {
namespace {

TEST(ScreenIdTest, AGameEnteredFromAMenuContinuesItsSavedState)
{
    // Having no previous screen (screen_none) counts as coming from a menu, while the poker and
    // side-game result screens do not.
    const struct Case {
        int previous;
        bool from_menu;
    } cases[] = {
        {screen_none, true}, {screen_main_menu, true}, {screen_game_info, true},
        {screen_poker, false}, {screen_poker_won, false}, {screen_side_game_lost, false},
    };
    // The message names the failing screen's id, since one test covers every case.
    for (const Case& c : cases)
        EXPECT_EQ(is_menu_screen(c.previous), c.from_menu) << "from screen " << c.previous;
}

TEST(ScreenIdTest, OnlySomeSubScreensStopTheClockOfATimedGame)
{
    // screen_none is expected not to pause, like the bet and poker-win sub-screens.
    const struct Case {
        int sub_screen;
        bool pauses;
    } cases[] = {
        {screen_options, true}, {screen_winning_table, true}, {screen_level_up, true},
        {screen_got_achievement, true}, {screen_feedback, true}, {screen_adjust_bet, false},
        {screen_poker_won, false}, {screen_none, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pauses_game_clock(c.sub_screen), c.pauses) << "sub-screen " << c.sub_screen;
}

} // namespace
} // namespace Tolvik
