// Roulette: the card roulette ("layout_roulette.xml"): the player picks one of ten bets on the
// board, presses start, and the wheel of 32 cards spins, slows and settles; the card under the
// pointer wins the bet's payout into the second multiplier (the side-game win screen) or loses
// everything (the loss screen, then the poker table). The wheel is drawn into the layout item
// "wheel". Created at start-up and owned by the root state stack; user-interface thread only.
#pragma once

#include "game/rules/RouletteWheel.h"
#include "game/screens/sidegames/SideGameScreen.h"

namespace Tolvik {

class Roulette final : public SideGameScreen {
public:
    static constexpr int id = screen_roulette;
    static constexpr const char* layout_file = "layout_roulette.xml";
    // The upright card's centre sits on the wheel item; the wheel's centre this many card
    // units below it.
    static constexpr float wheel_radius = 1000.0f;

    enum Phase : int { phase_new_bet = 0, phase_choose = 1, phase_spinning = 2, phase_settling = 3 };
    // "start" looks: hidden while there is no bet, ready, and held down while the wheel turns.
    static constexpr int start_hidden = 0;
    static constexpr int start_ready = 1;
    static constexpr int start_turning = 3;

    Roulette();

    // A random whole sector at the pointer, a new bet.
    bool Enter() override;
    // The bases first; then the bet, the spin and its result (see the source).
    void Update() override;

    Phase phase() const { return phase_; }
    int bet() const { return bet_; }
    // The wheel; tests may stop it where they like before it settles.
    RouletteWheel& wheel() { return wheel_; }

protected:
    // The wheel item: the six cards that show, on their arc.
    void draw_item(JX::Layout_Item& item, const char* text) override;

private:
    void choose();
    // hurry: the player pressed, and the wheel comes to rest at once on the same sector.
    void turn(bool hurry);
    void evaluate();

    RouletteWheel wheel_;
    Phase phase_ = phase_new_bet;
    int bet_ = 0;
};

} // namespace Tolvik
