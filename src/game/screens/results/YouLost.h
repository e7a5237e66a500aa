// YouLost: the loss screen. After a lost poker hand (17, "layout_you_lost.xml") the bet is
// booked as lost at once; after a lost gamble or side game (24, "layout_subgame_lost.xml")
// the lost win drains away in up to three steps with a sound each, and the loss is booked
// when the screen goes. Registered with and owned by its parent screen; user-interface thread
// only.
#pragma once

#include "game/screens/base/StateWithButtons.h"

#include <cstdint>

namespace Tolvik {

class YouLost final : public StateWithButtons {
public:
    // A drain step: the sum falls for the first 0.5 s, then rests until 0.75 s.
    static constexpr float drain_rate = 2.0f;
    static constexpr float drain_step_length = 1.5f;
    static constexpr int drain_steps = 3;

    // id: screen_poker_lost or screen_side_game_lost.
    explicit YouLost(int id);

    bool Enter() override;
    void Update() override;
    void Leave() override;

    int64_t former_win() const { return former_win_; }
    int sounds_left() const { return sounds_left_; }

private:
    void drain();
    void show_former_win(int64_t value);

    float drain_timer_ = 0.0f;
    int64_t former_win_ = 0;
    int64_t drain_step_ = 1;
    int sounds_left_ = 0;
    float coin_alpha_ = 1.0f;
};

} // namespace Tolvik
