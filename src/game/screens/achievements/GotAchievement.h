// GotAchievement: the pop-up of an earned achievement over the playing screen
// ("layout_gotachievement.xml"): its medal, title and description, the reward for sharing it
// and "continue". Opened by the achievement presenter between hands; a modal sub-screen of
// every playing screen, owned by that screen's stack; user-interface thread only.
#pragma once

#include "game/screens/achievements/SharedRewardScreen.h"

namespace Tolvik {

class GotAchievement final : public SharedRewardScreen {
public:
    static constexpr int id = screen_got_achievement;

    GotAchievement();

    bool Enter() override;

protected:
    // The achievement's title and description, with the medal picture.
    void post_news() override;
};

} // namespace Tolvik
