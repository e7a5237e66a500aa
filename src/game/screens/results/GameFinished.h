// GameFinished: the time-over screen of a timed game, by mode "layout_timeover_10.xml",
// "layout_timeover_30.xml" or "layout_timeover_marathon.xml" ("layout_gameover.xml" without
// a timed mode), with the final cash; "close" leads to the main menu. Created at start-up and
// owned by the root state stack; user-interface thread only.
#pragma once

#include "game/screens/base/StateWithButtons.h"

namespace Tolvik {

class GameFinished final : public StateWithButtons {
public:
    static constexpr int id = screen_game_finished;

    GameFinished();

    bool Enter() override;
    void Update() override;

    // The main layout of a mode.
    static const char* layout_for_mode(int32_t mode);

protected:
    // The "stats" item shows the statistics chart.
    void draw_item(JX::Layout_Item& item, const char* text) override;
};

} // namespace Tolvik
