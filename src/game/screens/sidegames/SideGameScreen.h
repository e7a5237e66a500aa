// SideGameScreen: what every side game shares as a screen: its layout behind the heart
// transition with the card renderer ready, a visit that starts with the gamble not lost, the
// result screens (a loss sets the gamble-lost flag) and the way back to the poker table after
// a loss. Created at start-up and owned by the root state stack; user-interface thread only.
#pragma once

#include "core/TString.h"
#include "game/screens/base/StateWithStatusBar.h"

#include <cstdint>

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
    // Writes what a win adding steps to the second multiplier pays into the text variable
    // name ("+1 $ \u2192 6 $"; empty for 0 steps), when the layout has it and the text changed.
    void show_prize(const char* name, int64_t steps);

private:
    const char* layout_file_;
    JX::TString prize_text_;
};

} // namespace Tolvik
