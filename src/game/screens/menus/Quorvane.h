// Quorvane: the splash screen that opens the game: the name appears over the card table
// with its jingle, then the game goes on to the main menu (or the screen it is given). A
// click, Escape, Enter or Space goes on at once (through the same leave transition). Once its
// picture stands still (the layout sets "still") it takes what the next screen's main layout
// uses (pictures, fonts), so that they arrive in slices while it stays, costing no visible
// frame, and the next screen finds them loaded. Created at start-up and owned by the root state
// stack; user-interface thread only.
#pragma once

#include "app/GameState.h"
#include "game/screens/base/ScreenId.h"
#include "layout/Layout.h"

#include <memory>

namespace Tolvik {

class Quorvane final : public JX::GameState {
public:
    static constexpr int id = screen_splash;

    // nextLayout: the next screen's main layout file (null: nothing is taken ahead).
    explicit Quorvane(int next = screen_main_menu, const char* nextLayout = nullptr);

    bool Enter() override;
    void Leave() override;
    // Once the main layout has finished, or on a click, switches to the next screen.
    void Update() override;
    // Back and Confirm (Escape, Enter, Space) skip the rest of the splash.
    bool HandleEvent(int code) override;

private:
    void GoOn();
    // Loads the next screen's main layout, never drawn, for the resources it holds.
    void TakeNextScreensResources();

    int next_;
    const char* nextLayout_;
    std::unique_ptr<JX::Layout> ahead_;
};

} // namespace Tolvik
