// GameOver: the bankrupt screen ("layout_gameover.xml"); "close" leads to the main menu.
// Created at start-up and owned by the root state stack; user-interface thread only.
#pragma once

#include "game/screens/base/StateWithButtons.h"

namespace Tolvik {

class GameOver final : public StateWithButtons {
public:
    static constexpr int id = screen_game_over;

    GameOver();

    bool Enter() override;
    void Update() override;

protected:
    // The "stats" item shows the statistics chart.
    void draw_item(JX::Layout_Item& item, const char* text) override;
};

// "close" on a result screen: the main menu, or the quit screen while there is no main menu.
void leave_result_screen(StateWithButtons& screen, JX::GameManager& manager);
// On a result screen the "stats" item draws the chart fully opaque, faded with the layout only.
void draw_result_chart(StateWithButtons& screen, const JX::Layout_Item& item);

} // namespace Tolvik
