// SharedRewardScreen: the base of the pop-ups that pay a reward for sharing their news (the
// earned achievements, the level reached): the reward and its offer "exp_share", the "share"
// button that hands the news to the sharing service, the payment once the service reports a
// post, and "continue". Sharing is offered only while the sharing service is connected. A
// modal sub-screen of every playing screen, created at start-up and owned by that screen's
// stack; user-interface thread only.
#pragma once

#include "game/screens/base/StateWithButtons.h"

#include <cstdint>

namespace Tolvik {

class SharedRewardScreen : public StateWithButtons {
public:
    // Button states of "share": hidden while there is nothing to win by sharing (no cash, or
    // no sharing service connected).
    static constexpr int share_hidden = 0;
    static constexpr int share_shown = 1;

    // The sharing service's shared flag pays the reward and closes the screen; "continue"
    // closes it; "share" calls the share hook.
    void Update() override;
    // Escape closes the screen as "continue" does.
    bool HandleEvent(int code) override;
    // Shares the news when sharing pays a reward.
    void share() override;

    int64_t reward() const { return reward_; }

protected:
    explicit SharedRewardScreen(int id);

    // After the screen's layouts are loaded: the reward (one for each piece of news, as when
    // each had a pop-up of its own), its offer, a cleared shared flag and the buttons' enter.
    bool enter_with_reward(bool loaded, uint32_t pieces_of_news);
    // Hands this screen's news to the sharing service.
    virtual void post_news() = 0;

private:
    int64_t reward_ = 0;
    JX::TString offer_;
};

} // namespace Tolvik
