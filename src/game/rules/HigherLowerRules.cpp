/*
 * Runs the higher-or-lower game one frame at a time. enter spins the reel to a first card. update
 * then takes a press of lower or higher, draws a card of another rank and spins to it. When the
 * reel rests, it settles the guess against the rank that was shown before. A right guess adds
 * win_step to the second multiplier and makes both buttons active again. A wrong one leaves the
 * chosen and hidden looks in place.
 */
#include "game/rules/HigherLowerRules.h"

#include "game/rules/GameplayController.h"
#include "game/rules/SideGameView.h"

namespace Tolvik {

namespace {
constexpr const char* lower_button = "lower";
constexpr const char* higher_button = "higher";
} // namespace

HigherLowerRules::HigherLowerRules(GameplayController& controller, SideGameView& view)
    : controller_(controller)
    , view_(view)
{
}

// previous_rank_ stays 0 until the first guess, and choice none keeps the first spin from being
// settled as a guess.
void HigherLowerRules::enter(SlotSounds* sounds)
{
    reel_.attach(0, sounds);
    draw_random_card(reel_.target());
    reel_.start();
    reel_.add_pass();
    choice_ = none;
    previous_rank_ = 0;
    hurry_ = false;
    for (const char* button : {lower_button, higher_button}) {
        view_.release(button);
        view_.set_button_state(button, button_chosen);
    }
}

// Equal ranks never lose. For example, lower after 7 loses on a 9.
bool HigherLowerRules::guess_lost(Choice choice, int32_t previous, int32_t next)
{
    return (choice == lower && next > previous) || (choice == higher && next < previous);
}

void HigherLowerRules::draw_next_card(Card& target, int32_t previous)
{
    // Cards are redrawn for as long as the draw repeats the shown rank.
    do
        draw_random_card(target);
    while (target.rank == previous);
}

void HigherLowerRules::update(float dt)
{
    // Spinning is read before the reel moves, so the frame in which the reel comes to rest still
    // counts as spinning and settles the guess.
    const bool spinning = reel_.is_spinning();
    view_.accept_input(!spinning && !view_.gamble_lost());
    if (hurry_)
        reel_.finish(dt);
    else
        reel_.update(dt);
    // A hurry lasts for one update only, so a press brings the reel to rest once.
    hurry_ = false;
    // A lost gamble goes back to the table only when its view is uncovered and no hint is showing.
    if (!view_.covered() && view_.gamble_lost() && !view_.hint_showing())
        view_.return_to_table();
    if (spinning) {
        view_.offer_hint(hint_general);
        // This needs a pending guess, so the spin started by enter settles nothing.
        if (!reel_.is_spinning() && choice_ != none)
            settle_guess();
    } else if (choice_ == none && !view_.gamble_lost() && !view_.covered()) {
        take_guess();
    }
}

void HigherLowerRules::settle_guess()
{
    const bool lost = guess_lost(choice_, previous_rank_, reel_.target().rank);
    if (!lost)
        controller_.add_multiplier2(win_step);
    view_.show_result(!lost);
    choice_ = none;
    // On a loss the buttons keep their chosen and hidden looks, so no new guess is offered.
    if (lost)
        return;
    for (const char* button : {lower_button, higher_button}) {
        view_.release(button);
        view_.set_button_state(button, button_active);
    }
}

void HigherLowerRules::take_guess()
{
    view_.offer_hint(hint_lower);
    view_.offer_hint(hint_higher);
    if (view_.pressed(lower_button))
        choice_ = lower;
    else if (view_.pressed(higher_button))
        choice_ = higher;
    if (choice_ == none)
        return;
    view_.release(lower_button);
    view_.release(higher_button);
    view_.set_button_state(lower_button, choice_ == lower ? button_chosen : button_hidden);
    view_.set_button_state(higher_button, choice_ == higher ? button_chosen : button_hidden);
    // The shown rank is kept before the target is replaced, and the reel stops on the new target.
    previous_rank_ = reel_.target().rank;
    draw_next_card(reel_.target(), previous_rank_);
    reel_.start();
    reel_.add_pass();
}

} // namespace Tolvik
