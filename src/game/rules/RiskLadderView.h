// RiskLadderView: what the risk ladder's rules ask of its screen (the intro transition, the
// buttons, whether a side game exists) and tell it (button looks, sounds, the intro music,
// hints, the loss, where to go). The ladder screen implements it and outlives the rules' use
// of it; user-interface thread only.
#pragma once

#include <cstdint>

namespace Tolvik {

// Where a ladder leads when it is left.
enum class RiskExit { poker_table, time_to_gamble, higher_lower, blackjack, find_the_queen, roulette };

class RiskLadderView {
public:
    enum Button : unsigned { risk = 0, share = 1, cashin = 2 };
    // Button looks the rules write: hidden, the playing looks, and the intro's.
    static constexpr int32_t hidden = 0;
    static constexpr int32_t risk_look = 1;
    static constexpr int32_t offered = 2;
    static constexpr int32_t intro_dimmed = 4;
    static constexpr int32_t intro_risk = 5;

    virtual ~RiskLadderView() = default;

    // The screen's enter transition has finished.
    virtual bool intro_done() = 0;
    // "risk" or "share" is pressed (held, or clicked by key).
    virtual bool pressed(Button button) = 0;
    // "cashin" was clicked since the last question.
    virtual bool cashin_clicked() = 0;
    virtual void set_button_state(Button button, int32_t state) = 0;

    // A sound of the ladder's list (see needle_sound_index).
    virtual void play_sound(unsigned index) = 0;
    // The intro music starts, and stops with a fade.
    virtual void start_intro_music() = 0;
    virtual void stop_intro_music() = 0;
    virtual void offer_hint(uint32_t hint) = 0;

    // The gamble is lost: the loss screen opens over the ladder.
    virtual void show_loss() = 0;
    // Whether that screen exists in this game.
    virtual bool can_leave_to(RiskExit exit) const = 0;
    virtual void leave_to(RiskExit exit) = 0;
};

} // namespace Tolvik
