// SideGameScreen: what every side game shares as a screen: its layout behind the heart
// transition with the card renderer ready, a visit that starts with the gamble not lost, the
// result screens (a loss sets the gamble-lost flag) and the way back to the poker table after
// a loss. Created at start-up and owned by the root state stack; user-interface thread only.
#pragma once

#include "game/screens/base/StateWithStatusBar.h"

namespace Tolvik {

class SideGameScreen : public StateWithStatusBar {
public:
    // The card renderer, a fresh visit (the gamble not lost), the layouts by file name.
    bool Enter() override;

protected:
    SideGameScreen(int id, const char* layout_file);

    // Opens the side-game win or loss screen; a loss sets the gamble-lost flag.
    void open_result(bool won);
    // After a loss, once no sub-screen, hint or screen switch is in the way: back to the poker
    // table. A loss that left no cash ends the game instead: the end-of-game check goes to the
    // bankrupt screen.
    void leave_after_loss();

private:
    const char* layout_file_;
};

} // namespace Tolvik
