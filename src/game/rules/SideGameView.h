// SideGameView: what the side games' rules (higher or lower, blackjack) ask of their screen
// (is it covered, is a hint showing, was the gamble lost, is a button pressed) and tell it
// (input on or off, button looks, hints, the result, back to the table). The side game's
// screen implements it and outlives the rules' use of it; user-interface thread only.
#pragma once

#include <cstdint>

namespace Tolvik {

class SideGameView {
public:
    virtual ~SideGameView() = default;

    // A sub-screen (a result screen, the options) is open over the game.
    virtual bool covered() const = 0;
    virtual bool hint_showing() const = 0;
    // The game was lost: the loss screen is showing or has just closed.
    virtual bool gamble_lost() const = 0;

    // The game's layout takes input (or not).
    virtual void accept_input(bool accepts) = 0;
    // The button was pressed (held, clicked or chosen by key) and not yet taken.
    virtual bool pressed(const char* button) = 0;
    // The button is let go: no longer down, its click forgotten.
    virtual void release(const char* button) = 0;
    virtual void set_button_state(const char* button, int32_t state) = 0;
    virtual void offer_hint(int hint) = 0;

    // The game is over: a loss marks the gamble lost and opens the loss screen, a win (with
    // the multiplier already raised) opens the side-game win screen.
    virtual void show_result(bool won) = 0;
    // After a loss the game goes back to the poker table.
    virtual void return_to_table() = 0;
};

} // namespace Tolvik
