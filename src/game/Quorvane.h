// Quorvane: the splash screen that opens the game: the name appears over the card table
// with its jingle, then the game goes on to the main menu. Created at start-up and owned by
// the root state stack; user-interface thread only.
#pragma once

#include "app/GameState.h"

namespace Tolvik {

class Quorvane final : public JX::GameState {
public:
    static constexpr int id = 1;
    // Where the game goes once the splash has played.
    static constexpr int mainMenuId = 3;

    Quorvane();

    bool Enter() override;
    // Once the main layout has finished, switches to the main menu.
    void Update() override;
};

} // namespace Tolvik
