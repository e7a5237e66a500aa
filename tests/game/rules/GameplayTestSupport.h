// Shared set-up of the gameplay tests: a controller wired to a recording host
// and a fixed clock, with helpers that start a game and grant bet limits.
#pragma once

#include "FakeGameplayHost.h"
#include "game/rules/GameplayController.h"
#include "game/rules/GameplayRules.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Tolvik::test {

// 2023-11-14 22:13:20 UTC.
constexpr int64_t fixed_now = 1'700'000'000;

inline int64_t fixed_clock()
{
    return fixed_now;
}

class GameplayFixture : public ::testing::Test {
protected:
    GameplayFixture()
    {
        controller.set_services(&host);
        controller.set_screens(&host);
        controller.set_clock(fixed_clock);
    }

    // Starts a fresh game of the mode as the poker table does.
    void start(int32_t mode)
    {
        controller.set_current_mode(mode);
        controller.load_mode(mode, false);
        host.statistics.clear();
        host.scores.clear();
    }

    // Earns the level achievements up to the one granting the limit.
    void grant_bet_limit(int64_t limit)
    {
        host.earned.clear();
        for (const LevelAchievement& entry : level_achievements())
            if (entry.bet_limit <= limit)
                host.earned.insert(entry.achievement);
        controller.update_bet_limit();
        ASSERT_EQ(controller.bet_limit(), limit);
    }

    GameplayRecord& game() { return controller.game(); }

    FakeGameplayHost host;
    GameplayController controller;
};

} // namespace Tolvik::test
