// GameRecords: the records the gameplay controller and the card rules report
// to — the mode score tables and achievements of the leaderboards store, the
// cash histories and the texts. Created at start-up over the process-wide
// services (not owned) and installed into the controller; user-interface thread only.
#pragma once

#include "game/rules/GameplayServices.h"

namespace JX {
class Leaderboards;
class Locale;
} // namespace JX

namespace Tolvik {

class AllStatistics;

class GameRecords : public GameplayServices {
public:
    GameRecords(JX::Leaderboards& leaderboards, AllStatistics& statistics, JX::Locale& locale)
        : leaderboards_(leaderboards)
        , statistics_(statistics)
        , locale_(locale)
    {
    }

    void submit_score(int32_t mode, int64_t cash, const char* text, uint32_t salt) override;
    bool achievement_earned(uint32_t achievement) const override;
    void unlock_achievement(uint32_t achievement) override;
    void sample_statistics(int32_t mode, int64_t cash) override;
    void clear_statistics(int32_t mode) override;
    bool save_records() override;
    const JX::TString& locale_text(const char* key) override;

private:
    JX::Leaderboards& leaderboards_;
    AllStatistics& statistics_;
    JX::Locale& locale_;
};

} // namespace Tolvik
