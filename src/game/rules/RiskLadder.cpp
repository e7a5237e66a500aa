/*
 * Runs the risk ladder as a per-frame state machine, in two kinds. The stake ladder raises the
 * controller's second multiplier rung by rung and offers sharing and cash-in. On the side-game
 * ladder, rungs 2 up to the top lead into side games. enter resets the state, and update first
 * checks the time, then runs the phase, then takes a cash-in click. The phases go from setup to
 * intro, then release (all buttons up), waiting (a press), deciding or share, and then blink or
 * lost. Every exit goes through leave_to, which sets leaving_ and stops update. leave() pays out
 * only when collect() asked for it.
 */
#include "game/rules/RiskLadder.h"

#include "game/rules/AchievementTable.h"
#include "game/rules/GameplayController.h"
#include "game/rules/GameplayServices.h"

#include <cmath>

namespace Tolvik {

namespace {

// Tutorial hints of the two ladders.
constexpr uint32_t hint_stake_intro = 10;
constexpr uint32_t hint_stake_risk = 11;
constexpr uint32_t hint_stake_top = 12;
constexpr uint32_t hint_stake_cashin = 13;
constexpr uint32_t hint_share = 14;
constexpr uint32_t hint_side_intro = 30;
constexpr uint32_t hint_side_risk = 31;
constexpr uint32_t hint_side_cashin = 32;

// The side game of a rung of the side-game ladder (2..5) and the achievement of entering it.
struct SideGame {
    RiskExit exit;
    uint32_t achievement;
};
// The list is indexed by rung − 2, so rung 2 picks the first entry and rung 5 the fourth.
constexpr SideGame side_games[] = {
    {RiskExit::roulette, aid_roulette},
    {RiskExit::blackjack, aid_blackjack},
    {RiskExit::higher_lower, aid_higherlower},
    {RiskExit::find_the_queen, aid_streetshuffle},
};

} // namespace

RiskLadder::RiskLadder(RiskLadderKind kind, GameplayController& controller, RiskLadderView& view, RiskDraws& draws)
    : kind_(kind)
    , controller_(controller)
    , view_(view)
    , draws_(draws)
{
}

void RiskLadder::enter()
{
    // Clearing leaving_ lets update run again after a previous exit.
    phase_ = phase_setup;
    timer_ = 0.0f;
    rung_ = risk_first_rung;
    needle_ = 1.0f;
    decided_win_ = false;
    blink_timer_ = 0.0f;
    music_pending_ = false;
    cash_on_leave_ = false;
    leaving_ = false;
    shares_ = 0;
}

void RiskLadder::update(float dt)
{
    if (leaving_)
        return;
    // Running out of time collects and skips the rest of the frame.
    if (time_ran_out()) {
        collect();
        return;
    }
    run_phase(dt);
    // Collecting is a choice of a player who waits for the needle: not during the intro, nor
    // while a press is being decided or a loss shown.
    const bool collect_clicked = view_.cashin_clicked();
    const bool waiting = phase_ == phase_release || phase_ == phase_waiting || phase_ == phase_blink;
    // leaving_ is checked again because run_phase may have started an exit in this same frame.
    if (collect_clicked && waiting && !leaving_ && cashin_offered())
        cash_in_step();
}

void RiskLadder::leave()
{
    if (cash_on_leave_)
        controller_.cash_in();
    // Clearing the flag keeps a second leave() from paying again.
    cash_on_leave_ = false;
}

void RiskLadder::run_phase(float dt)
{
    switch (phase_) {
    case phase_setup:
        wait_for_intro();
        break;
    case phase_intro:
        play_intro(dt);
        break;
    case phase_release:
        refresh_buttons();
        wait_for_release();
        step_needle(dt);
        // The stake ladder's risk hint comes only on the first rung, while the side ladder's comes
        // on every rung.
        if (stake_ladder() && rung_ == risk_first_rung)
            view_.offer_hint(hint_stake_risk);
        if (!stake_ladder())
            view_.offer_hint(hint_side_risk);
        break;
    case phase_waiting:
        step_needle(dt);
        wait_for_press();
        break;
    case phase_share:
        step_needle(dt);
        take_half();
        break;
    case phase_deciding:
        step_needle(dt);
        show_decision();
        break;
    case phase_lost:
        leave_to(RiskExit::poker_table);
        break;
    case phase_blink:
        blink_timer_ -= dt;
        // When the blink ends, the ladder goes back to release, which waits for the buttons to
        // come up before it takes another press.
        if (blink_timer_ <= 0.0f)
            phase_ = phase_release;
        break;
    }
}

void RiskLadder::wait_for_intro()
{
    // The timer is held full until the view reports the intro done, so the countdown starts from
    // intro_seconds.
    timer_ = intro_seconds;
    rung_ = risk_first_rung;
    view_.set_button_state(RiskLadderView::risk, RiskLadderView::intro_risk);
    view_.set_button_state(RiskLadderView::share, RiskLadderView::intro_dimmed);
    view_.set_button_state(RiskLadderView::cashin, RiskLadderView::intro_dimmed);
    music_pending_ = true;
    if (!view_.intro_done())
        return;
    view_.offer_hint(stake_ladder() ? hint_stake_intro : hint_side_intro);
    phase_ = phase_intro;
}

void RiskLadder::play_intro(float dt)
{
    if (music_pending_) {
        view_.start_intro_music();
        music_pending_ = false;
    }
    // The lit picture follows the elapsed steps modulo picture_count, so it cycles through the
    // pictures while the timer falls.
    const auto steps = static_cast<unsigned>(std::trunc((risk_top_rung - timer_) * intro_steps_per_second));
    rung_ = steps % picture_count;
    needle_ = 1.0f;
    timer_ -= dt;
    // A risk press cuts the intro short.
    if (timer_ <= 0.0f || view_.pressed(RiskLadderView::risk))
        start_climbing();
}

void RiskLadder::end_intro()
{
    if (phase_ == phase_intro)
        start_climbing();
}

void RiskLadder::start_climbing()
{
    view_.stop_intro_music();
    view_.set_button_state(RiskLadderView::risk, RiskLadderView::risk_look);
    view_.set_button_state(RiskLadderView::share, RiskLadderView::offered);
    view_.set_button_state(RiskLadderView::cashin, RiskLadderView::offered);
    phase_ = phase_release;
    needle_ = draws_.next_float();
    // The head start may place the player above the first rung. The stake ladder then matches the
    // multiplier to that rung at once.
    rung_ = head_start(kind_, odds(), draws_);
    if (stake_ladder() && rung_ > risk_first_rung)
        controller_.set_multiplier2(rung_multiplier(rung_));
    refresh_buttons();
}

void RiskLadder::wait_for_release()
{
    // Both are asked so that a click of either is used up here.
    const bool risk = view_.pressed(RiskLadderView::risk);
    const bool share = view_.pressed(RiskLadderView::share);
    // A press only counts after both buttons have been let go, so the press that started the
    // ladder or the last decision is not taken again.
    if (!risk && !share)
        phase_ = phase_waiting;
}

void RiskLadder::wait_for_press()
{
    const bool risk = view_.pressed(RiskLadderView::risk);
    const bool share = view_.pressed(RiskLadderView::share) && share_offered();
    if (!risk && !share)
        return;
    phase_ = phase_deciding;
    // The outcome is fixed at the press and only shown later, once the needle crosses the middle.
    decided_win_ = decide_press(needle_, odds(), share, draws_);
    // A share leaves the decided outcome unused, because take_half wins regardless.
    if (share)
        phase_ = phase_share;
}

void RiskLadder::take_half()
{
    decided_win_ = true;
    view_.play_sound(risk_won_sound);
    blink_timer_ = blink_seconds;
    phase_ = phase_blink;
    rung_ = risk_first_rung;
    controller_.cash_in_half();
    // After the half is cashed, the ladder restarts at rung 1 with multiplier 1. shares_ feeds
    // odds() for the presses that follow.
    controller_.set_multiplier2(1);
    ++shares_;
}

void RiskLadder::show_decision()
{
    if (!decided_win_) {
        // The loss waits for the needle to reach the middle or below. Until then, deciding keeps
        // stepping the needle.
        if (needle_ <= needle_middle) {
            phase_ = phase_lost;
            view_.show_loss();
        }
        return;
    }
    if (needle_ <= needle_middle)
        return;
    ++rung_;
    if (stake_ladder())
        controller_.set_multiplier2(rung_multiplier(rung_));
    // Reaching the top clamps the rung and cashes in, which on the stake ladder may leave for
    // time_to_gamble.
    if (rung_ >= risk_top_rung) {
        rung_ = risk_top_rung;
        cash_in_step();
    }
    blink_timer_ = blink_seconds;
    view_.play_sound(risk_won_sound);
    phase_ = phase_blink;
}

void RiskLadder::step_needle(float dt)
{
    const NeedleStep step = Tolvik::step_needle(needle_, dt);
    needle_ = step.needle;
    const int sound = needle_sound_index(rung_, step.sound);
    // A negative sound index means no sound on this step.
    if (sound >= 0)
        view_.play_sound(static_cast<unsigned>(sound));
}

void RiskLadder::refresh_buttons()
{
    const bool cashin = cashin_offered();
    view_.set_button_state(RiskLadderView::cashin, cashin ? RiskLadderView::offered : RiskLadderView::hidden);
    if (cashin) {
        if (stake_ladder()) {
            view_.offer_hint(hint_stake_cashin);
            view_.offer_hint(hint_stake_top);
        } else {
            view_.offer_hint(hint_side_cashin);
        }
    }
    const bool share = share_offered();
    view_.set_button_state(RiskLadderView::share, share ? RiskLadderView::offered : RiskLadderView::hidden);
    if (share)
        view_.offer_hint(hint_share);
}

bool RiskLadder::share_offered() const
{
    // Sharing is offered only on the stake ladder, from rung 3.
    return stake_ladder() && rung_ >= 3;
}

bool RiskLadder::cashin_offered() const
{
    // The side ladder may always cash in, and the stake ladder from rung 2.
    return !stake_ladder() || rung_ >= 2;
}

void RiskLadder::cash_in_step()
{
    if (stake_ladder()) {
        if (rung_ >= risk_top_rung && view_.can_leave_to(RiskExit::time_to_gamble)) {
            leave_to(RiskExit::time_to_gamble);
            return;
        }
        // Cashing in on rung 3 or rung 4 unlocks its own achievement.
        if (rung_ == 3)
            controller_.services().unlock_achievement(aid_cash_in_risk_x4);
        else if (rung_ == 4)
            controller_.services().unlock_achievement(aid_cash_in_risk_x5);
        collect();
        return;
    }
    // Outside rungs 2 to top, the ladder leaves without setting cash_on_leave_, so leave() pays
    // nothing.
    if (rung_ < 2 || rung_ > risk_top_rung) {
        leave_to(RiskExit::poker_table);
        return;
    }
    const SideGame& game = side_games[rung_ - 2];
    // A side game this build lacks: the win is collected instead of lost.
    if (!view_.can_leave_to(game.exit)) {
        collect();
        return;
    }
    // A side game's achievements are unlocked only when its exit exists.
    controller_.services().unlock_achievement(game.achievement);
    controller_.services().unlock_achievement(aid_enter_one_mini_game);
    leave_to(game.exit);
}

void RiskLadder::collect()
{
    cash_on_leave_ = true;
    leave_to(RiskExit::poker_table);
}

void RiskLadder::leave_to(RiskExit exit)
{
    leaving_ = true;
    view_.leave_to(exit);
}

// Once a timed game's time has run out no new press is taken: the ladder collects
// what the player holds, unless a press is being decided or a loss shown.
bool RiskLadder::time_ran_out() const
{
    const bool between_presses = phase_ == phase_intro || phase_ == phase_release || phase_ == phase_waiting
        || phase_ == phase_blink;
    return between_presses && controller_.time_over();
}

RiskOdds RiskLadder::odds() const
{
    return {controller_.frustration(), controller_.level_factor(), shares_};
}

float RiskLadder::picture_alpha(unsigned picture, bool steady) const
{
    // Pictures past the end are invisible.
    if (picture >= picture_count)
        return 0.0f;
    if (phase_ == phase_setup || phase_ == phase_intro)
        return picture == rung_ ? 1.0f : dimmed_alpha;
    // A lost press lights the loss alone.
    if (phase_ == phase_lost)
        return picture == 0 ? 1.0f : dimmed_alpha;
    if (phase_ == phase_blink) {
        // During the blink only picture rung − 1, the rung just reached, is lit, pulsing between
        // 0.5 and 1 unless steady.
        if (picture + 1 != rung_)
            return dimmed_alpha;
        return steady ? 1.0f : 0.5f + 0.5f * std::fabs(std::sin(20.0f * blink_timer_));
    }
    // Only the rung reached is lit (none on rung 1, whose stake has no picture); the next rung
    // and the loss take turns with the needle, a step above the dimmed pictures.
    if (picture != 0 && picture + 1 == rung_)
        return 1.0f;
    const bool high = needle_ > needle_middle;
    // Example on rung 2: picture 1 is fully lit. A needle above the middle points picture 2 at
    // pointed_alpha, and a needle below points picture 0, the loss.
    const unsigned pointed = high ? rung_ : 0;
    return picture == pointed ? pointed_alpha : dimmed_alpha;
}

} // namespace Tolvik
