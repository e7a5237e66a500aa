// Login: the sign-in screen for the online scores ("layout_login.xml"), opened by the options
// when the player turns the online scores on: the player's name and mail address as text
// fields, written into the settings as they are typed; leaving signs in with them. Registered
// with and owned by the options; user-interface thread only.
#pragma once

#include "game/screens/base/StateWithButtons.h"

namespace Tolvik {

class ScreenKeyboard;

class Login final : public StateWithButtons {
public:
    static constexpr int id = screen_login;

    Login();

    bool Enter() override;
    void Update() override;
    void Leave() override;

private:
    // Types the name or mail with a game controller; owned by the sub-screens.
    ScreenKeyboard* keyboard_;
};

} // namespace Tolvik
