// GotAchievement: the pop-up of earned achievements over the playing screen
// ("layout_gotachievement.xml"): one achievement with its medal, title and description, or
// several earned together as one list ("arch_count" says how many, "arch_list" lists them),
// the reward for sharing them and "continue". Opened by the achievement presenter between
// hands; a modal sub-screen of every playing screen, owned by that screen's stack;
// user-interface thread only.
#pragma once

#include "game/screens/achievements/SharedRewardScreen.h"

namespace Tolvik {

class GotAchievement final : public SharedRewardScreen {
public:
    static constexpr int id = screen_got_achievement;

    GotAchievement();

    bool Enter() override;

protected:
    // Each achievement's title and description, with the medal picture.
    void post_news() override;

private:
    JX::TString list_;
};

} // namespace Tolvik
