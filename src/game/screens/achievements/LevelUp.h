// LevelUp: the screen of a new experience level over the playing screen ("layout_levelup.xml"):
// the level on its badge, the text of the level reached, the bet limit it allows, the
// achievements of the level it earned ("arch_list"; they get no pop-up of their own), the
// reward for sharing it and "continue". Opened by the playing screens when the cash reaches the next
// level; a modal sub-screen of every playing screen, owned by that screen's stack;
// user-interface thread only.
#pragma once

#include "game/screens/achievements/AchievementNews.h"
#include "game/screens/achievements/SharedRewardScreen.h"

namespace Tolvik {

class LevelUp final : public SharedRewardScreen {
public:
    static constexpr int id = screen_level_up;

    LevelUp();

    bool Enter() override;

protected:
    // The congratulation and the level reached, and the achievements of the level.
    void post_news() override;

private:
    // Takes the level's achievements waiting for their pop-up into this screen's news.
    void take_level_achievements(uint32_t level);

    JX::TString reached_;
    AchievementNews news_;
    JX::TString list_;
};

} // namespace Tolvik
