// GameplayServices: the record keepers the gameplay controller reports to
// (score tables, achievements, the cash history) and the texts it shows.
// The game installs an implementation at start-up that outlives the
// controller's use of it; user-interface thread only.
#pragma once

#include "core/TString.h"
#include "game/rules/AchievementUnlocker.h"

#include <cstdint>

namespace Tolvik {

class GameplayServices : public AchievementUnlocker {
public:
    virtual ~GameplayServices() = default;

    // Enters the cash into the score table of the mode, with text as the entry's name. salt:
    // the salt the score is sent online with (a game's own), or 0 for a fresh one.
    virtual void submit_score(int32_t mode, int64_t cash, const char* text, uint32_t salt) = 0;

    // Achievements by number (unlocking: AchievementUnlocker).
    virtual bool achievement_earned(uint32_t achievement) const = 0;

    // The cash history of a mode: one sample per hand, emptied when its game restarts.
    virtual void sample_statistics(int32_t mode, int64_t cash) = 0;
    virtual void clear_statistics(int32_t mode) = 0;
    // Writes the cash history and the changed score tables (whenever the saved games are
    // written); false when one of them could not be written.
    virtual bool save_records() = 0;
    // A hand or a gamble has settled: the game is saved now, so that a kill loses at most
    // the hand in play.
    virtual void settled() { }

    // The localised text of a key; empty when there is none.
    virtual const JX::TString& locale_text(const char* key) = 0;
};

} // namespace Tolvik
