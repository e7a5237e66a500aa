// Welcome: the first screen of a run over the main menu ("layout_welcome.xml"): the player's
// name and mail address as text fields, the language, the online scores and sharing. Every
// change is written into the settings at once; the online choice is applied when it is
// toggled and again when the screen closes. Registered with and owned by the main menu;
// user-interface thread only.
#pragma once

#include "game/screens/base/StateWithButtons.h"

namespace Tolvik {

class ScreenKeyboard;

class Welcome final : public StateWithButtons {
public:
    static constexpr int id = screen_welcome;

    Welcome();

    bool Enter() override;
    void Update() override;
    void Leave() override;
    // Escape leaves as "Let's play" does (the layout's primary button, which Enter presses after
    // the last text field).
    bool HandleEvent(int code) override;

private:
    void write_settings(JX::Layout& layout);

    // Types the name or mail with a game controller; owned by the sub-screens.
    ScreenKeyboard* keyboard_;

    unsigned seen_sign_in_ = 0;
    // The key of what the online scores lacked when they were turned on, while it still lacks.
    const char* missing_ = nullptr;
};

} // namespace Tolvik
