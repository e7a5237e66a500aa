#include "game/rules/AchievementHandler.h"

#include "game/rules/AchievementTable.h"
#include "game/rules/GameplayController.h"
#include "online/Leaderboards.h"

namespace Tolvik {

namespace {

constexpr float forty_five_minutes = 2700.0f;
constexpr float four_hours = 14400.0f;

} // namespace

void AchievementHandler::install(JX::Leaderboards& store)
{
    register_achievements(store);
    store.setConditionCallback(JX::Leaderboards::AchievementCallback(this, &AchievementHandler::condition));
}

bool AchievementHandler::challenge_played(int32_t mode)
{
    const GameplayRecord& game = controller_.game();
    if (game.mode != mode)
        return false;
    // The test may itself end the game, by time as well as by bankruptcy.
    if (!game.game_finished)
        controller_.check_end();
    return game.game_finished;
}

bool AchievementHandler::condition(JX::Leaderboard_Achievement* achievement)
{
    if (!achievement)
        return false;
    const GameplayRecord& game = controller_.game();
    switch (achievement->id) {
    case aid_vulture:
        return controller_.check_end();
    case aid_play_5_poker_hands:
        return game.poker_hands_count > 4;
    case aid_play_30_min_challenge:
        return challenge_played(2);
    case aid_play_10_min_challenge:
        return challenge_played(1);
    case aid_play_45_min:
        return game.mode == 0 && game.game_time >= forty_five_minutes;
    case aid_play_4_hours_in_total:
        return controller_.total_play_time() >= four_hours;
    case aid_make_15000_at_10_min_challenge:
        return game.mode == 1 && game.cash >= 15'000;
    case aid_make_20000:
        return game.mode == 0 && game.cash >= 20'000;
    case aid_make_100000:
        return game.cash >= 100'000;
    case aid_make_250000:
        return game.cash >= 250'000;
    case aid_make_1000000:
        return game.cash >= 1'000'000;
    default:
        return false;
    }
}

} // namespace Tolvik
