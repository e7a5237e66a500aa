// PokerRules: the hand flow of the video-poker table without any screen — the
// phases of a hand, the deal and draws with their held cards, the reels
// stepped at 60 Hz, rating, automatic hold, payment and the luck assistance.
// Owned by the poker screen (or a simulation), which answers and follows it
// through a PokerTableView; user-interface thread only.
#pragma once

#include "game/rules/HandEvaluation.h"
#include "game/rules/PokerTableView.h"
#include "game/rules/Slot.h"
#include "game/rules/SlotRow.h"

#include <array>
#include <cstdint>

namespace Tolvik {

class GameplayController;
class SlotSounds;

class PokerRules {
public:
    enum Phase : unsigned {
        phase_start = 0, // start of a hand: the reels turn back to blanks
        phase_blanks = 1, // the reels settle on blanks
        phase_spinning = 2, // the reels run towards the dealt cards
        phase_waiting = 3, // waiting for the player to deal or draw
        phase_lost = 4,
        phase_won = 5,
        phase_celebration = 6, // the winning positions light up one by one
    };

    // What the luck assistance gave at the latest deal or draw.
    enum class Assistance { none, lucky_deal, completed_pair };

    // The reels move in steps of this many seconds, however long the frames are.
    static constexpr float reel_step = 1.0f / 60.0f;
    // Seconds between two positions of the win celebration.
    static constexpr float celebration_interval = 0.3f;
    static constexpr unsigned all_held = (1u << hand_size) - 1;
    // Draws left while the reels settle on blanks, and while waiting for the deal.
    static constexpr unsigned draws_before_blanks = 3;
    static constexpr unsigned draws_at_deal = 2;
    // Four aces earn "4_aces" through the controller's records.
    PokerRules(GameplayController& controller, PokerTableView& view);
    PokerRules(const PokerRules&) = delete;
    PokerRules& operator=(const PokerRules&) = delete;

    // Attaches the reels (sounds may be null) and starts a hand from phase 0.
    void enter(SlotSounds* sounds);
    // One frame of dt seconds: reels, phase logic, input and results.
    void update(float dt);
    // New random cards for every position whose bit in held is clear, after
    // the luck assistance. Deals in phase 3 (and 1, 4, 5 without holding);
    // does nothing in other phases.
    void deal(unsigned held);

    // Waiting for the next hand: phase 0, or phase 3 before the deal.
    bool between_hands() const;
    // No reel spinning and no screen switch; the table then takes input.
    bool idle() const { return idle_; }
    // A reel is spinning.
    bool spinning() const;
    // A press would hurry the table: a reel spins or the win celebration runs.
    bool hurryable() const;
    // The player hurries the table: every spinning reel comes to rest at once on the card it
    // was going to show (the same cards, in one frame), and the win celebration lights the
    // rest of its positions at once.
    void hurry();
    // Whether the table took input in the latest full frame.
    bool accepts_input() const { return accepts_input_; }
    // The bet may be changed ("allow_adjust"): idle before the deal.
    bool bet_adjustable() const { return draws_left_ == draws_at_deal && idle_; }

    Phase phase() const { return phase_; }
    unsigned draws_left() const { return draws_left_; }
    // The deal's progress shown by the status bar ("pokermix").
    uint32_t poker_mix() const { return poker_mix_; }
    // The current rating; its marks go out one by one during the celebration.
    const HandEvaluation& hand() const { return hand_; }
    // The win marks as last shown ("led0" … "led4").
    const std::array<bool, hand_size>& lamps() const { return lamps_; }
    // The positions the rating marks, bit i for position i: what automatic hold presses.
    unsigned suggested_holds() const;
    Assistance last_assistance() const { return last_assistance_; }

    // The reels, for drawing. A target changed while its reel spins is where the reel stops.
    SlotRow reels() { return reels_; }
    ConstSlotRow reels() const { return reels_; }

private:
    void step_reels();
    void advance_phase();
    void rate_stopped_reels();
    void offer_hints();
    void take_input();
    void play(unsigned held);
    void release_play();
    void settle_result(float dt);
    void celebrate_next();

    void draw_targets(unsigned held);
    void mark_targets_used();
    bool evaluate(bool suggest);
    void clear_hand();
    bool lucky_on_table() const;
    void autohold();
    void update_poker_mix();

    ButtonRefresh full_reset() const;
    ButtonRefresh active_look() const;

    GameplayController& controller_;
    PokerTableView& view_;

    std::array<Slot, hand_size> reels_;
    bool idle_ = false;
    bool accepts_input_ = false;
    Phase phase_ = phase_start;
    unsigned draws_left_ = 0;
    float accumulator_ = 0.0f;
    HandEvaluation hand_;
    std::array<bool, hand_size> lamps_ {};
    float lamp_timer_ = 0.0f;
    uint32_t poker_mix_ = 0;
    Assistance last_assistance_ = Assistance::none;
};

} // namespace Tolvik
