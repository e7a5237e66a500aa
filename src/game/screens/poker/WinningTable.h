// WinningTable: the pay table over the poker table or a side game ("layout_wt_poker.xml"):
// every hand with its multiplier, "rules" (the rules and help over it) and "close". Registered
// with and owned by the poker table and each side game; user-interface thread only.
#pragma once

#include "game/screens/base/StateWithButtons.h"

namespace Tolvik {

class WinningTable final : public StateWithButtons {
public:
    static constexpr int id = screen_winning_table;

    WinningTable();

    bool Enter() override;
    void Update() override;

private:
    // The pay multipliers "multi0" … "multi:" behind the locale's "betx".
    void write_texts() override;
};

} // namespace Tolvik
