// BlackJack: the casino's own blackjack ("layout_blackjack.xml"), the side game of the third
// rung of the side-game ladder. The player's hand and the dealer's lie in two printed areas,
// fanned so that every card's corner index shows, with one reel between them that deals every
// card; the player hits ("card") or stands ("rest") with the mouse, Enter (another card) or the
// arrow keys. The game runs in BlackJackRules. Created at start-up and owned by the root state
// stack; user-interface thread only.
#pragma once

#include "game/rules/BlackJackRules.h"
#include "game/screens/base/Cards.h"
#include "game/screens/sidegames/SideGame.h"

namespace Tolvik {

class BlackJack final : public SideGame {
public:
    static constexpr int id = screen_blackjack;
    static constexpr const char* layout_file = "layout_blackjack.xml";
    // The hand whose turn it is not is drawn at this alpha.
    static constexpr float dimmed = 0.4f;
    // A hand is fanned in rows of up to four cards, centred on its slot, each card a step right
    // of the one before and each row a step below, so every card's corner index stays in view;
    // in card units from the slot's card. Beyond three rows the rows close up to stay within
    // the hand's area (three rows high).
    static constexpr size_t cards_per_row = 4;
    static constexpr float step_x = 62.0f;
    static constexpr float step_y = 84.0f;
    static constexpr float fan_height = Cards::height + 2.0f * step_y;

    BlackJack();

    // The layouts and the blank hand picture; the first update starts a game.
    bool Enter() override;
    // The game, the scores ("score0" the player's, "score1" the dealer's), then the bases.
    void Update() override;

    BlackJackRules& rules() { return rules_; }

    // Where card n of a hand of count cards lies (its top-left corner), in card units from the
    // top-left corner of the hand's slot.
    static void card_place(size_t n, size_t count, float& x, float& y);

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
