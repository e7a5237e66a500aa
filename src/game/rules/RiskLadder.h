// RiskLadder: one visit of a risk ladder without any screen — the intro light, the head
// start, the sweeping needle, the decision of a press, taking half, climbing, the cash-in and
// where it leads, the loss. Owned by the ladder screen (or a simulation), which answers and
// follows it through a RiskLadderView; user-interface thread only.
#pragma once

#include "game/rules/RiskLadderView.h"
#include "game/rules/RiskOdds.h"

#include <cstdint>

namespace Tolvik {

class GameplayController;

class RiskLadder {
public:
    enum Phase : unsigned {
        phase_setup = 0, // waiting for the enter transition
        phase_intro = 1, // the light runs over the pictures while the intro music plays
        phase_release = 3, // waiting until neither "risk" nor "share" is pressed
        phase_waiting = 4, // the needle sweeps until the player presses
        phase_share = 5, // half the win is paid, the ladder starts over
        phase_deciding = 6, // the decision shows once the needle reaches its side
        phase_lost = 7, // after the loss screen: back to the table
        phase_blink = 8, // the rung just reached blinks
    };

    // Seconds of the intro light, and how often a second it moves on.
    static constexpr float intro_seconds = 3.2f;
    static constexpr float intro_steps_per_second = 12.0f;
    // Seconds a rung just reached blinks.
    static constexpr float blink_seconds = 0.9f;
    // Pictures: 0 the loss, i (1..4) the rung i + 1.
    static constexpr unsigned picture_count = 5;
    static constexpr float picture_scale = 0.75f;
    static constexpr float dimmed_alpha = 0.2f;
    // The picture the needle points at (the next rung or the loss): brighter than the others
    // but well below the one lit rung.
    static constexpr float pointed_alpha = 0.4f;

    // draws is where the ladder takes its random numbers (the engine's generator in the game).
    RiskLadder(RiskLadderKind kind, GameplayController& controller, RiskLadderView& view, RiskDraws& draws);
    RiskLadder(const RiskLadder&) = delete;
    RiskLadder& operator=(const RiskLadder&) = delete;

    // A fresh visit: phase 0, nothing to pay on leaving, no shares taken.
    void enter();
    // One frame of dt seconds; the screen calls it only while no sub-screen, hint or screen
    // switch holds the ladder.
    void update(float dt);
    // The visit ends: a collected win is paid now.
    void leave();
    // The player hurries the intro: the needle starts at once, as after the whole intro.
    void end_intro();

    // The alpha of picture i (0..4) as the phase, rung and needle show it: one picture at most
    // is lit (the light of the intro, the rung reached, or the one blinking).
    // steady: the rung just reached shows lit instead of blinking (reduced motion).
    float picture_alpha(unsigned picture, bool steady = false) const;

    RiskLadderKind kind() const { return kind_; }
    Phase phase() const { return phase_; }
    unsigned rung() const { return rung_; }
    float needle() const { return needle_; }
    unsigned shares() const { return shares_; }
    bool decided_win() const { return decided_win_; }
    // The ladder has asked to be left (cash-in, a side game, the next ladder, the loss).
    bool leaving() const { return leaving_; }
    // "share" and "cashin" are offered on this rung.
    bool share_offered() const;
    bool cashin_offered() const;

private:
    void run_phase(float dt);
    void wait_for_intro();
    void play_intro(float dt);
    void start_climbing();
    void wait_for_release();
    void wait_for_press();
    void take_half();
    void show_decision();
    void step_needle(float dt);
    void refresh_buttons();
    void cash_in_step();
    void leave_to(RiskExit exit);
    // A collected win: paid when the ladder is left for the table.
    void collect();
    bool time_ran_out() const;
    RiskOdds odds() const;
    bool stake_ladder() const { return kind_ == RiskLadderKind::all_or_nothing; }

    RiskLadderKind kind_;
    GameplayController& controller_;
    RiskLadderView& view_;
    RiskDraws& draws_;

    Phase phase_ = phase_setup;
    float timer_ = 0.0f;
    unsigned rung_ = risk_first_rung;
    float needle_ = 1.0f;
    bool decided_win_ = false;
    float blink_timer_ = 0.0f;
    bool music_pending_ = false;
    bool cash_on_leave_ = false;
    bool leaving_ = false;
    unsigned shares_ = 0;
};

} // namespace Tolvik
