// Rules: the short rules and help over the main menu or the pay table ("layout_rules.xml"):
// what wins, the lamps, the lucky cards, the two draws, the risk ladders and the side games
// with what they pay, and close (also Escape). Registered with and owned by the screen that
// opens it; user-interface thread only.
#pragma once

#include "game/screens/base/StateWithButtons.h"

namespace Tolvik {

class Rules final : public StateWithButtons {
public:
    static constexpr int id = screen_rules;

    Rules();

    bool Enter() override;
    void Update() override;
};

} // namespace Tolvik
