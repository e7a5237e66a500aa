// Quit: the last screen of the game: it fades in, plays its farewell, and then the game
// quits, saving the player's files. Created at start-up and owned by the root state stack;
// user-interface thread only.
#pragma once

#include "app/GameState.h"
#include "game/screens/base/ScreenId.h"

namespace Tolvik {

class Quit final : public JX::GameState {
public:
    static constexpr int id = screen_quit;

    Quit();

    bool Enter() override;
    // Once the main layout has finished, the game quits.
    void Update() override;
};

} // namespace Tolvik
