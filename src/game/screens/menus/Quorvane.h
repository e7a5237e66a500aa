// Quorvane: the splash screen that opens the game: the name appears over the card table
// with its jingle, then the game goes on to the main menu (or the screen it is given). A
// click, Escape, Enter or Space goes on at once (through the same leave transition). Created
// at start-up and owned by the root state stack; user-interface thread only.
#pragma once

#include "app/GameState.h"
#include "game/screens/base/ScreenId.h"

namespace Tolvik {

class Quorvane final : public JX::GameState {
public:
    static constexpr int id = screen_splash;

    explicit Quorvane(int next = screen_main_menu);

    bool Enter() override;
    // Once the main layout has finished, or on a click, switches to the next screen.
    void Update() override;
    // Back and Confirm (Escape, Enter, Space) skip the rest of the splash.
    bool HandleEvent(int code) override;

private:
    void GoOn();

    int next_;
};

} // namespace Tolvik
