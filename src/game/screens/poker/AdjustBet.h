// AdjustBet: the bet screen over the poker table ("layout_adjust_bet.xml"): a slider (whose
// arrows step the bet), minus and plus buttons that repeat faster the longer they are held,
// and "okay". Opened only while
// the table waits for the deal. Registered with and owned by the poker table; user-interface
// thread only.
#pragma once

#include "game/screens/base/StateWithButtons.h"

namespace Tolvik {

class AdjustBet final : public StateWithButtons {
public:
    static constexpr int id = screen_adjust_bet;
    // Seconds between two steps of a held button at the start, and how the repeat speeds up.
    static constexpr float repeat_interval = 0.35f;
    static constexpr float repeat_speed_up = 0.6f;
    static constexpr float max_repeat_speed = 50.0f;

    AdjustBet();

    bool Enter() override;
    void Leave() override;
    void Update() override;

private:
    // The bet limit in words ("limitxt").
    void write_texts() override;
    void set_cash_pulse(bool on);
    // One frame of the minus and plus buttons.
    void repeat_steps();
    // One step of the bet up (1) or down (-1), with its sound.
    void step_bet(int direction);

    int direction_ = 0;
    float repeat_speed_ = 1.0f;
    float repeat_timer_ = 0.0f;
};

} // namespace Tolvik
