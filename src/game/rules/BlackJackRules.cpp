/*
 * Runs one blackjack game as a phase machine driven by update each frame: the player's turn, the
 * dealer's turn, the reel spins that bring each card, then a win or a loss. deal draws a random
 * card into the reel's target and starts the reel. When the reel stops, card_arrived adds that
 * target to the hand whose card phase is active and passes the turn. check_result runs after each
 * step outside a new game and ends the game through blackjack_outcome. Buttons, hints and results
 * all go through the SideGameView.
 */
#include "game/rules/BlackJackRules.h"

#include "game/rules/GameplayController.h"
#include "game/rules/SideGameView.h"

namespace Tolvik {

namespace {
constexpr const char* card_button = "card";
constexpr const char* rest_button = "rest";
// A dealt reel starts at once with this share of the frame.
constexpr float deal_head_start = 0.1f;
} // namespace

BlackJackRules::BlackJackRules(GameplayController& controller, SideGameView& view)
    : controller_(controller)
    , view_(view)
{
}

void BlackJackRules::enter(SlotSounds* sounds)
{
    reel_.attach(0, sounds);
    phase_ = phase_new_game;
    wait_ = 0.0f;
    hurry_ = false;
}

// In this order: a rest after a card or a win, the reel, nothing more under a sub-screen, a
// new game, back to the table after a loss, the card that arrived or the turn, the result.
void BlackJackRules::update(float dt)
{
    // A hurry drops the rest, so that the reel is finished further down in this same frame.
    if (hurry_)
        wait_ = 0.0f;
    // While resting, input is shut off and nothing else advances.
    if (wait_ > 0.0f) {
        wait_ -= dt;
        view_.accept_input(false);
        return;
    }
    // Sampled before the reel moves: a reel that stops during this frame still reaches
    // card_arrived below.
    const bool spinning = reel_.is_spinning();
    view_.accept_input(!spinning && !view_.gamble_lost() && phase_ == phase_player);
    if (hurry_)
        reel_.finish(dt);
    else
        reel_.update(dt);
    // A hurry lasts for one frame only.
    hurry_ = false;
    // Under a sub-screen only the reel keeps moving.
    if (view_.covered())
        return;
    if (phase_ == phase_new_game)
        new_game();
    if (view_.gamble_lost() && !view_.hint_showing())
        view_.return_to_table();
    if (spinning) {
        // Buttons are set once per spin; card_arrived clears the flag for the next spin.
        if (!buttons_set_) {
            set_buttons(button_hidden, rest_waiting());
            buttons_set_ = true;
        }
        if (!reel_.is_spinning())
            card_arrived();
    } else if (phase_ == phase_player) {
        player_turn(dt);
    } else if (phase_ == phase_dealer) {
        dealer_turn(dt);
    } else if (phase_ == phase_won) {
        // phase_won is only reached after check_result's pause has run out, so the multiplier
        // rises after the win has shown.
        controller_.add_multiplier2(win_step);
        phase_ = phase_new_game;
        view_.show_result(true);
    }
    // Runs after every step, so a bust shows up in the same frame its card arrives.
    if (phase_ != phase_new_game && !view_.gamble_lost())
        check_result();
}

void BlackJackRules::new_game()
{
    for (BlackJackHand& hand : hands_)
        hand.clear();
    reel_.reset();
    reel_.add_pass();
    phase_ = phase_player;
    wait_ = 0.0f;
    view_.release(card_button);
    view_.release(rest_button);
    set_buttons(button_waiting, button_waiting);
    buttons_set_ = true;
}

void BlackJackRules::deal(float dt)
{
    draw_random_card(reel_.target());
    reel_.start();
    // The reel moves in the frame it starts, by a tenth of that frame: a dt of 0.016 s advances it
    // 0.0016 s.
    reel_.update(dt * deal_head_start);
}

void BlackJackRules::card_arrived()
{
    buttons_set_ = false;
    // The player's card hands the turn to the dealer after a 2-second rest; the dealer's card
    // hands it straight back.
    if (phase_ == phase_player_card) {
        hands_[player].add(reel_.target());
        phase_ = phase_dealer;
        wait_ = pause_seconds;
    } else if (phase_ == phase_dealer_card) {
        hands_[dealer].add(reel_.target());
        phase_ = phase_player;
    }
    view_.release(card_button);
}

void BlackJackRules::player_turn(float dt)
{
    BlackJackHand& hand = hands_[player];
    // Once both hands stand, the two turns pass straight through, and check_result settles the
    // game.
    if (hand.stood()) {
        phase_ = phase_dealer;
        return;
    }
    if (view_.gamble_lost())
        return;
    view_.offer_hint(hint_card);
    if (hand.count() >= 1)
        view_.offer_hint(hint_card2);
    // Standing needs two cards; before that, "card" invites and "rest" is hidden.
    const bool may_stand = hand.count() >= 2;
    if (may_stand)
        view_.offer_hint(hint_rest);
    set_buttons(may_stand ? card_active : card_inviting, may_stand ? rest_active : button_hidden);
    if (view_.pressed(card_button)) {
        phase_ = phase_player_card;
        deal(dt);
    } else if (may_stand && view_.pressed(rest_button)) {
        hand.stand();
        phase_ = phase_dealer;
    }
}

void BlackJackRules::dealer_turn(float dt)
{
    set_buttons(button_hidden, rest_waiting());
    BlackJackHand& hand = hands_[dealer];
    if (hand.stood()) {
        phase_ = phase_player;
    } else if (hand.score() >= dealer_stands_at) {
        hand.stand();
        phase_ = phase_player;
    } else {
        phase_ = phase_dealer_card;
        deal(dt);
        view_.offer_hint(hint_dealer_card);
    }
}

void BlackJackRules::check_result()
{
    const BlackJackOutcome outcome = blackjack_outcome(hands_[player], hands_[dealer]);
    switch (outcome) {
    // Undecided: phase and wait stay as they are.
    case BlackJackOutcome::open:
        return;
    case BlackJackOutcome::dealer_bust:
        view_.offer_hint(hint_dealer_bust);
        break;
    case BlackJackOutcome::player_bust:
        view_.offer_hint(hint_player_bust);
        break;
    case BlackJackOutcome::player_lower:
        view_.offer_hint(hint_player_lower);
        break;
    case BlackJackOutcome::player_not_lower:
        view_.offer_hint(hint_player_not_lower);
        break;
    }
    if (player_wins(outcome)) {
        // A win rests 2 seconds before phase_won pays it.
        wait_ = pause_seconds;
        phase_ = phase_won;
        return;
    }
    // A loss shows at once, with no rest.
    wait_ = 0.0f;
    phase_ = phase_lost;
    view_.show_result(false);
}

void BlackJackRules::set_buttons(int32_t card, int32_t rest)
{
    view_.set_button_state(card_button, card);
    view_.set_button_state(rest_button, rest);
}

int32_t BlackJackRules::rest_waiting() const
{
    // During spins and the dealer's turn "rest" is marked taken only if the player stood.
    return hands_[player].stood() ? rest_taken : button_hidden;
}

} // namespace Tolvik
