// BiggerSmaller: higher or lower ("layout_biggersmaller.xml"), the side game of the fourth
// rung of the side-game ladder. A reel shows a card between two arrow cards; the player says
// whether the next card is higher or lower (the buttons or arrow cards, the arrow keys or the
// wheel), and the direction not chosen dims while the reel turns. The game runs in
// HigherLowerRules. Created at start-up and owned by the root state stack; user-interface
// thread only.
#pragma once

#include "game/rules/HigherLowerRules.h"
#include "game/screens/sidegames/SideGame.h"

namespace Tolvik {

class BiggerSmaller final : public SideGame {
public:
    static constexpr int id = screen_bigger_smaller;
    static constexpr const char* layout_file = "layout_biggersmaller.xml";
    // The arrow card of the direction not chosen is drawn at this alpha.
    static constexpr float dimmed = 0.3f;

    BiggerSmaller();

    // The layouts, the arrow cards and a first card spinning in.
    bool Enter() override;
    // The game, then the bases.
    void Update() override;

    HigherLowerRules& rules() { return rules_; }

protected:
    // Up (or the wheel forward) guesses higher, Down lower.
    const char* up_button() const override { return "higher"; }
    const char* down_button() const override { return "lower"; }
    // Slots 0 and 1: the arrow cards "card_down" and "card_up"; any higher slot: the reel.
    void draw_card(int digit, const CardTransform& transform, JX::Layout_Item& item) override;

private:
    HigherLowerRules rules_;
};

} // namespace Tolvik
