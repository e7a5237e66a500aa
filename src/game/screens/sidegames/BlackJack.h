// BlackJack: the casino's own blackjack ("layout_blackjack.xml"), the side game of the third
// rung of the side-game ladder. The player's hand and the dealer's lie in two card-shaped
// areas, fanned and clipped to them, with one reel between them that deals every card; the
// player hits ("card") or stands ("rest") with the mouse, Enter (another card) or the
// arrow keys. The game runs in BlackJackRules. Created at start-up and owned by the root state
// stack; user-interface thread only.
#pragma once

#include "game/rules/BlackJackRules.h"
#include "game/screens/sidegames/SideGame.h"

namespace Tolvik {

class BlackJack final : public SideGame {
public:
    static constexpr int id = screen_blackjack;
    static constexpr const char* layout_file = "layout_blackjack.xml";
    // The hand whose turn it is not is drawn at this alpha.
    static constexpr float dimmed = 0.4f;
    // A hand's cards, in card units from the hand's slot: the first card, the step to the next
    // card, and the step after every third card (to the next row).
    static constexpr float first_x = 10.0f;
    static constexpr float first_y = 140.0f;
    static constexpr float step_x = 50.0f;
    static constexpr float step_y = -10.0f;
    static constexpr float row_x = -75.0f;
    static constexpr float row_y = 70.0f;
    // The hand's area, in card units: its left edge from the slot's centre, and its size.
    static constexpr float area_left = -100.0f;
    static constexpr float area_width = 199.0f;
    static constexpr float area_height = 303.0f;

    BlackJack();

    // The layouts and the blank hand picture; the first update starts a game.
    bool Enter() override;
    // The game, the scores ("score0" the player's, "score1" the dealer's), then the bases.
    void Update() override;

    BlackJackRules& rules() { return rules_; }

    // Where card n of a hand lies, in card units from the hand's slot.
    static void card_place(size_t n, float& x, float& y);

protected:
    // Up (or the wheel forward) takes another card, Down stands.
    const char* up_button() const override { return "card"; }
    const char* down_button() const override { return "rest"; }
    // Slot 0: the player's hand; 1: the dealer's; any higher slot: the reel.
    void draw_card(int digit, const CardTransform& transform, JX::Layout_Item& item) override;

private:
    void draw_hand(BlackJackRules::Hand which, const CardTransform& transform, float alpha);

    BlackJackRules rules_;
};

} // namespace Tolvik
