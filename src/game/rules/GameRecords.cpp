/*
 * Each GameplayServices call is passed straight on to one of three services: scores and
 * achievements go to the leaderboards store, cash samples to the statistics, and texts to the
 * locale.
 */
#include "game/rules/GameRecords.h"

#include "appcore/Locale.h"
#include "game/rules/AllStatistics.h"
#include "online/Leaderboards.h"

namespace Tolvik {

void GameRecords::submit_score(int32_t mode, int64_t cash, const char* text, uint32_t salt)
{
    JX::Leaderboard_TableEntry entry;
    entry.score = JX::Leaderboard_Score::fromS64(cash);
    leaderboards_.SubmitScore(mode, entry, text, false, salt);
}

bool GameRecords::achievement_earned(uint32_t achievement) const
{
    const JX::Leaderboard_Achievement* found = leaderboards_.FindAchievement(achievement);
    // An achievement the store does not know counts as not earned.
    return found && found->unlocked;
}

void GameRecords::unlock_achievement(uint32_t achievement)
{
    leaderboards_.UnlockAchievement(achievement);
}

void GameRecords::sample_statistics(int32_t mode, int64_t cash)
{
    statistics_.sample(mode, cash);
}

void GameRecords::clear_statistics(int32_t mode)
{
    statistics_.clear(mode);
}

bool GameRecords::save_records()
{
    // The histories are saved before the leaderboards are checked, so a failure in one still lets
    // the other save; leaderboards are written only when dirty.
    const bool history = statistics_.save();
    return (!leaderboards_.isDirty() || leaderboards_.Save()) && history;
}

const JX::TString& GameRecords::locale_text(const char* key)
{
    return locale_.textOf(key);
}

} // namespace Tolvik
