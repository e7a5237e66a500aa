/*
 * Runs the video-poker table frame by frame. update advances the reels in fixed steps, then moves
 * the phase machine, reads the play button and settles results, unless the view is covered. A play
 * press calls deal, which draws the unheld reels' targets, lets the luck assistance change them
 * and spins those reels. Once every reel stops, the targets are rated and draws_left_ counts down
 * to the final rating. phase_, draws_left_, hand_ and idle_ tie these steps together.
 */
#include "game/rules/PokerRules.h"

#include "game/rules/GameplayController.h"
#include "game/rules/GameplayServices.h"
#include "game/rules/HandInfo.h"
#include "game/rules/PokerLuck.h"

namespace Tolvik {

namespace {

// Tutorial hints offered while the table waits, by draws left (0, 1, 2).
struct WaitingHints {
    uint32_t first;
    uint32_t second;
};
// offer_hints indexes this by draws_left_ only after returning for values above draws_at_deal.
constexpr WaitingHints waiting_hints[] = {{3, 5}, {2, 4}, {1, 6}};
// Before the deal of a player's first or second hand the first hint comes instead.
constexpr uint32_t first_deal_hint = 0;

bool pays_at_once(int32_t rank)
{
    // Relies on hand ranks being ordered: every rank from hand_straight to hand_lucky pays before
    // the last draw.
    return rank >= hand_straight && rank <= hand_lucky;
}

bool is_held(unsigned held, size_t position)
{
    return (held & (1u << position)) != 0;
}

} // namespace

PokerRules::PokerRules(GameplayController& controller, PokerTableView& view)
    : controller_(controller)
    , view_(view)
{
}

void PokerRules::enter(SlotSounds* sounds)
{
    for (unsigned i = 0; i < hand_size; ++i)
        reels_[i].attach(i, sounds);
    phase_ = phase_start;
    idle_ = false;
    accumulator_ = 0.0f;
    last_assistance_ = Assistance::none;
    clear_hand();
}

void PokerRules::update(float dt)
{
    // Below one reel_step of time nothing runs, not even the copy into accepts_input_.
    accumulator_ += dt;
    if (accumulator_ < reel_step)
        return;
    step_reels();
    if (!view_.covered()) {
        advance_phase();
        // Results run without input.
        if (phase_ >= phase_lost)
            idle_ = false;
        take_input();
        settle_result(dt);
    }
    // accepts_input_ lags idle_ by one update, so take_input sees whether the table was idle
    // before this update. A play press held through a spin is released, not dealt.
    accepts_input_ = idle_;
}

void PokerRules::step_reels()
{
    idle_ = !view_.switching_screens();
    // Only whole steps run and the remainder stays in accumulator_. For example, 2.5 steps of time
    // run two updates of every reel and keep half a step.
    while (accumulator_ >= reel_step) {
        accumulator_ -= reel_step;
        for (Slot& reel : reels_)
            reel.update(reel_step);
    }
    for (const Slot& reel : reels_)
        idle_ = idle_ && !reel.is_spinning();
}

void PokerRules::advance_phase()
{
    // Each case acts only when its condition holds and otherwise waits for a later frame.
    // phase_spinning leaves through rate_stopped_reels.
    switch (phase_) {
    case phase_start:
        if (!idle_)
            return;
        view_.refresh_buttons(full_reset());
        clear_hand();
        for (Slot& reel : reels_)
            reel.reset();
        phase_ = phase_blanks;
        draws_left_ = draws_before_blanks;
        update_poker_mix();
        lamp_timer_ = 0.0f;
        return;
    case phase_blanks:
        lamp_timer_ = 0.0f;
        if (!idle_)
            return;
        phase_ = phase_spinning;
        draws_left_ = draws_before_blanks;
        update_poker_mix();
        return;
    case phase_spinning:
        if (idle_)
            rate_stopped_reels();
        return;
    case phase_waiting:
        // Reels moving again mean play has dealt, so the phase follows them to spinning. While
        // idle, hints are offered.
        if (!idle_)
            phase_ = phase_spinning;
        else
            offer_hints();
        return;
    default:
        return;
    }
}

// The reels have stopped: rate the cards, with a suggestion while draws are
// left. Straights and better are paid at once; other hands after the last draw.
void PokerRules::rate_stopped_reels()
{
    // With no draws left this stop is final: a win or any lucky card celebrates, anything else
    // loses.
    if (draws_left_ == 0) {
        const bool winning = evaluate(false);
        phase_ = winning || lucky_on_table() ? phase_celebration : phase_lost;
        return;
    }
    --draws_left_;
    phase_ = phase_waiting;
    update_poker_mix();
    view_.refresh_buttons(active_look());
    // This must run before the next deal, because draw_targets redraws any card its reel has
    // marked, keeping every card now shown out of this hand's later draws.
    mark_targets_used();
    const bool winning = evaluate(true);
    // A win is held for the player only when one draw or none is left. A straight or better then
    // skips the remaining draws by zeroing draws_left_.
    if ((winning || lucky_on_table()) && draws_left_ <= 1) {
        autohold();
        if (pays_at_once(hand_.rank)) {
            draws_left_ = 0;
            phase_ = phase_celebration;
        }
    }
}

void PokerRules::offer_hints()
{
    // A player's first or second hand (poker_hands_count at most 1) gets only the first hint while
    // waiting to deal.
    if (draws_left_ == draws_at_deal && controller_.game().poker_hands_count <= 1) {
        view_.offer_hint(first_deal_hint);
        return;
    }
    if (draws_left_ > draws_at_deal)
        return;
    const WaitingHints& hints = waiting_hints[draws_left_];
    view_.offer_hint(hints.first);
    view_.offer_hint(hints.second);
}

void PokerRules::take_input()
{
    if (!idle_)
        return;
    if (view_.play_down()) {
        // A press from before the table took input again is dropped.
        if (!accepts_input_)
            release_play();
        else
            play(view_.held_mask());
    }
    // No holding before the deal.
    if (draws_left_ >= draws_at_deal)
        view_.refresh_buttons({.release_holds = true, .hold_state = ButtonRefresh::inactive});
}

void PokerRules::play(unsigned held)
{
    if (draws_left_ >= draws_at_deal)
        held = 0;
    if (draws_left_ == draws_at_deal)
        controller_.charge_bet();
    else if (draws_left_ < draws_at_deal && phase_ == phase_waiting)
        view_.drawing(held & all_held);
    deal(held);
    // A deal from blanks stays in phase_blanks, which advance_phase turns into spinning once the
    // reels stop.
    if (phase_ == phase_blanks) {
        clear_hand();
        view_.refresh_buttons({.release_holds = true, .hold_state = ButtonRefresh::inactive});
    } else {
        phase_ = phase_spinning;
        view_.refresh_buttons(active_look());
    }
    update_poker_mix();
}

void PokerRules::release_play()
{
    if (phase_ == phase_blanks)
        view_.refresh_buttons(full_reset());
    else
        view_.refresh_buttons({.release_play = true});
}

void PokerRules::settle_result(float dt)
{
    switch (phase_) {
    case phase_lost:
        // Both results return to phase_start. Only a win first calls controller_.multiply with the
        // hand's pay multiplier.
        phase_ = phase_start;
        view_.refresh_buttons({.play_state = ButtonRefresh::draw_look});
        view_.show_result(false);
        return;
    case phase_won:
        controller_.multiply(hand_info(hand_.rank).pay_multiplier);
        phase_ = phase_start;
        view_.refresh_buttons({.play_state = ButtonRefresh::draw_look});
        view_.show_result(true);
        return;
    case phase_celebration:
        // The timer is topped up by one interval rather than reset, so a long frame's overshoot is
        // kept. Starting at 0, it lights the first position at once.
        lamp_timer_ -= dt;
        if (lamp_timer_ <= 0.0f) {
            lamp_timer_ += celebration_interval;
            celebrate_next();
        }
        return;
    default:
        return;
    }
}

// The first winning position still marked loses its mark and lights its
// effect; when none is left the win is paid.
void PokerRules::celebrate_next()
{
    for (unsigned position = 0; position < hand_size; ++position) {
        if (hand_.marks[position]) {
            hand_.marks[position] = false;
            view_.celebrate(position, hand_info(hand_.rank).effect_strength);
            return;
        }
    }
    // One interval after the last mark goes out the phase becomes phase_won, and the next update
    // pays.
    phase_ = phase_won;
}

void PokerRules::deal(unsigned held)
{
    idle_ = false;
    // Only blanks, lost, won and waiting deal. Leaving a result clears the reels' used-card marks
    // of the finished hand.
    if (phase_ == phase_blanks) {
        held = 0;
    } else if (phase_ == phase_lost || phase_ == phase_won) {
        phase_ = phase_blanks;
        for (Slot& reel : reels_)
            reel.clear_marks();
        held = 0;
    } else if (phase_ != phase_waiting) {
        return;
    }
    held &= all_held;

    draw_targets(held);
    last_assistance_ = Assistance::none;
    // hand_.winning still holds the last rating here, so clear_hand must stay after this call.
    if (assist_poker_deal(controller_, reels_, held, draws_left_, hand_.winning))
        last_assistance_ = draws_left_ == draws_at_deal ? Assistance::lucky_deal : Assistance::completed_pair;

    for (size_t i = 0; i < hand_size; ++i)
        if (!is_held(held, i))
            reels_[i].start();
    // Holding all five starts no reel, so the next rating is final.
    if (held == all_held)
        draws_left_ = 0;
    clear_hand();
}

// Independent random cards, none used before in this hand on its reel and
// no two alike on the table.
void PokerRules::draw_targets(unsigned held)
{
    // The outer loop redraws every unheld target until no two targets on the table match; held
    // targets take part in that check.
    do {
        for (size_t i = 0; i < hand_size; ++i) {
            if (is_held(held, i))
                continue;
            Slot& reel = reels_[i];
            do
                draw_random_card(reel.target());
            while (reel.used(reel.target()) != 0);
        }
    } while (!targets_distinct(reels_));
}

// Every card shown is used up for the rest of the hand on every reel.
void PokerRules::mark_targets_used()
{
    const Hand shown = row_targets(reels_);
    for (Slot& reel : reels_)
        for (const Card& card : shown)
            reel.mark(card);
}

bool PokerRules::evaluate(bool suggest)
{
    const bool winning = hand_.evaluate(row_targets(reels_), suggest, &controller_.services());
    // lamps_ keeps a copy, since celebrate_next clears hand_.marks one by one.
    lamps_ = hand_.marks;
    return winning;
}

void PokerRules::clear_hand()
{
    hand_.clear();
    lamps_ = hand_.marks;
}

bool PokerRules::lucky_on_table() const
{
    return lucky_count(row_targets(reels_)) > 0;
}

void PokerRules::autohold()
{
    if (view_.held_mask() != 0 || !view_.autohold_enabled())
        return;
    view_.press_holds(suggested_holds());
}

void PokerRules::update_poker_mix()
{
    // In waiting the mix is 0 up to the deal and draws_at_deal - draws_left_ after it. Elsewhere
    // it counts down from draws_before_blanks.
    if (phase_ == phase_waiting)
        poker_mix_ = draws_left_ >= draws_at_deal ? 0 : draws_at_deal - draws_left_;
    else
        poker_mix_ = draws_before_blanks - draws_left_;
}

unsigned PokerRules::suggested_holds() const
{
    unsigned mask = 0;
    // Marks at positions 0 and 3 give 0b01001, which is 9.
    for (size_t i = 0; i < hand_size; ++i)
        mask |= hand_.marks[i] ? 1u << i : 0u;
    return mask;
}

bool PokerRules::spinning() const
{
    for (const Slot& reel : reels_)
        if (reel.is_spinning())
            return true;
    return false;
}

bool PokerRules::hurryable() const
{
    return spinning() || phase_ == phase_celebration;
}

void PokerRules::hurry()
{
    for (Slot& reel : reels_)
        reel.finish(reel_step);
    if (phase_ != phase_celebration)
        return;
    // The rest of the winning positions light up together; the next frame pays.
    while (phase_ == phase_celebration)
        celebrate_next();
    lamp_timer_ = 0.0f;
}

bool PokerRules::between_hands() const
{
    return phase_ == phase_start || (phase_ == phase_waiting && draws_left_ == draws_at_deal);
}

ButtonRefresh PokerRules::full_reset() const
{
    return {.release_play = true,
        .release_holds = true,
        .play_state = draws_left_ == 0 ? ButtonRefresh::deal_look : ButtonRefresh::draw_look,
        .hold_state = ButtonRefresh::inactive};
}

ButtonRefresh PokerRules::active_look() const
{
    if (phase_ != phase_waiting)
        return {.play_state = ButtonRefresh::inactive, .hold_state = ButtonRefresh::inactive};
    return {.play_state = draws_left_ == draws_at_deal ? ButtonRefresh::deal_look : ButtonRefresh::draw_look,
        .hold_state = ButtonRefresh::hold_look};
}

} // namespace Tolvik
