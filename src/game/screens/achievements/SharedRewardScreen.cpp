#include "game/screens/achievements/SharedRewardScreen.h"

#include "appcore/Input.h"
#include "appcore/LocaleManager.h"
#include "game/rules/GameplayController.h"
#include "game/rules/TextFormat.h"
#include "online/Facebook.h"

namespace Tolvik {

SharedRewardScreen::SharedRewardScreen(int id)
    : StateWithButtons(id)
{
    flags |= Flag_Modal;
}

bool SharedRewardScreen::enter_with_reward(bool loaded, uint32_t pieces_of_news)
{
    // Without a connected sharing service a share could never be paid: nothing is offered.
    reward_ = sharing->IsConnected() ? controller().achievement_reward() * pieces_of_news : 0;
    offer_.clear();
    if (reward_ != 0) {
        // The money text opens with a blank of its own; in a sentence the sentence's blank does.
        const char* money = controller().format_money(reward_).c_str();
        while (*money == ' ')
            ++money;
        format_with_argument(offer_, locale->textOf("exp_share").c_str(), money);
    }
    set_text("exp_share", offer_.c_str());
    set_button_state("share", reward_ != 0 ? share_shown : share_hidden);
    sharing->ClearShared();
    return StateWithButtons::Enter() && loaded;
}

void SharedRewardScreen::Update()
{
    StateWithButtons::Update();
    if (switching_screens())
        return;
    if (sharing->IsShared()) {
        controller().add_cash(reward_);
        reward_ = 0;
        close();
    }
    if (clicked("share")) {
        reset_button("share", false);
        share();
    }
    close_on_click("continue");
}

bool SharedRewardScreen::HandleEvent(int code)
{
    if (code != JX::Input::Code_Back)
        return StateWithButtons::HandleEvent(code);
    close();
    return true;
}

void SharedRewardScreen::share()
{
    if (reward_ != 0)
        post_news();
}

} // namespace Tolvik
