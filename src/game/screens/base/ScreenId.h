// ScreenId: the id every casino screen is registered under, in one place. Top-level screens
// are switched by the game manager; sub-screens are opened inside a parent screen.
// Plain constants, usable from any thread.
#pragma once

namespace Tolvik {

enum ScreenId : int {
    // A switch to no screen: a sub-screen closes, the top level ends.
    screen_close = -2,
    // No screen: the previous screen of the first one shown.
    screen_none = -1,
    screen_status_bar = 0,
    screen_splash = 1,
    screen_quit = 2,
    screen_main_menu = 3,
    screen_game_info = 4,
    screen_options = 5,
    screen_game_over = 6,
    screen_game_finished = 7,
    screen_achievements = 8,
    screen_poker = 10,
    screen_risk_all_or_nothing = 11,
    screen_risk_time_to_gamble = 12,
    screen_bigger_smaller = 13,
    screen_blackjack = 14,
    screen_street_shuffle = 15,
    screen_roulette = 16,
    screen_poker_lost = 17,
    screen_poker_won = 18,
    screen_winning_table = 19,
    screen_adjust_bet = 20,
    screen_level_up = 21,
    screen_got_achievement = 22,
    screen_side_game_won = 23,
    screen_side_game_lost = 24,
    screen_welcome = 25,
    screen_rules = 26,
    screen_feedback = 27,
    screen_login = 28,
    screen_quit_question = 29,
    screen_keyboard = 30,
};

// The menus, and no screen at all: a game entered from one of them continues from its saved
// state; from any other screen it goes on with the game in play.
constexpr bool is_menu_screen(int id)
{
    return id <= screen_game_info;
}

// Sub-screens that stop the clock of a timed game while they are open.
constexpr bool pauses_game_clock(int sub_screen)
{
    switch (sub_screen) {
    case screen_options:
    case screen_winning_table:
    case screen_level_up:
    case screen_got_achievement:
    case screen_feedback:
        return true;
    default:
        return false;
    }
}

} // namespace Tolvik
