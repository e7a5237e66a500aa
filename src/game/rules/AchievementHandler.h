// AchievementHandler: the game's side of the achievements kept by the
// leaderboards store. It registers the achievement table and answers the
// store's condition test for the achievements earned by the state of the game
// being played. Created at start-up with the controller it watches (not
// owned); lives as long as the store uses it. User-interface thread only.
#pragma once

#include "online/Leaderboard_Achievement.h"

namespace JX {
class Leaderboards;
}

namespace Tolvik {

class GameplayController;

class AchievementHandler {
public:
    explicit AchievementHandler(GameplayController& controller)
        : controller_(controller)
    {
    }
    AchievementHandler(const AchievementHandler&) = delete;
    AchievementHandler& operator=(const AchievementHandler&) = delete;

    // Registers every achievement with the store and installs the condition test.
    void install(JX::Leaderboards& store);

    // The condition test: true when the game's state earns the achievement.
    // Asking about the challenges or bankruptcy may end the game (check_end).
    bool condition(JX::Leaderboard_Achievement* achievement);

private:
    // The challenge of this mode was played to its end, by time or by going bankrupt.
    bool challenge_played(int32_t mode);

    GameplayController& controller_;
};

} // namespace Tolvik
