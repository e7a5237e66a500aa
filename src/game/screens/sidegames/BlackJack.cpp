/*
 * Shows blackjack: BlackJackRules deals and scores, while this screen feeds it the frame step and
 * hurry requests and copies both hands' scores into the layout. It draws slots 0 and 1 as hands,
 * each a blank picture with its cards fanned over it, and every higher slot as the shared reel.
 * card_place is a pure function that draw_hand calls for each card of a hand.
 */
#include "game/screens/sidegames/BlackJack.h"

#include "core/NameHash.h"
#include "game/screens/base/Cards.h"
#include "layout/Layout.h"
#include "layout/Layout_Item.h"

#include <algorithm>
#include <array>

namespace Tolvik {

namespace {
// Index 0 names the player's score and 1 the dealer's, matching the Hand values that Update casts
// from the same loop index.
constexpr std::array<uint32_t, 2> score_names = {JX::nameHash("score0"), JX::nameHash("score1")};
} // namespace

BlackJack::BlackJack()
    : SideGame(id, layout_file)
    , rules_(controller(), *this)
{
}

bool BlackJack::Enter()
{
    const bool entered = SideGame::Enter();
    add_pictures({"card_blank"});
    rules_.enter(reel_sounds());
    return entered;
}

void BlackJack::Update()
{
    if (hurried(rules_.hurryable() && !covered()))
        rules_.hurry();
    rules_.update(AnimationStep());
    forget_key_press();
    if (JX::Layout* layout = main_layout())
        for (size_t hand = 0; hand < score_names.size(); ++hand)
            layout->SetVariableInt(score_names[hand],
                static_cast<int>(rules_.hand(static_cast<BlackJackRules::Hand>(hand)).score()));
    show_prize("prize", BlackJackRules::win_step);
    StateWithStatusBar::Update();
}

void BlackJack::card_place(size_t n, size_t count, float& x, float& y)
{
    // Example: 6 cards give 4 columns, 2 rows and row_width = width + 186, with a row step of 84.
    // Card 5 lands at x = -93 + 62 = -31, y = 84, so the widest row is centred on the slot's card.
    // An empty hand clamps to one column.
    const size_t columns = std::clamp(count, size_t {1}, cards_per_row);
    const size_t rows = (count + cards_per_row - 1) / cards_per_row;
    const float row_width = Cards::width + static_cast<float>(columns - 1) * step_x;
    // Past three rows, the last row stays at the bottom of the fan: 13 cards make 4 rows, a step
    // of 2 * 84 / 3 = 56 and a last row at y = 168.
    const float row_step
        = rows > 3 ? (fan_height - Cards::height) / static_cast<float>(rows - 1) : step_y;
    x = (Cards::width - row_width) / 2.0f + static_cast<float>(n % cards_per_row) * step_x;
    y = static_cast<float>(n / cards_per_row) * row_step;
}

void BlackJack::draw_card(int digit, const CardTransform& transform, JX::Layout_Item& item)
{
    const float alpha = item.current.alpha.value;
    if (digit > 1) {
        Cards::instance().draw_reel(rules_.reel(), transform, alpha);
        return;
    }
    const auto which = static_cast<BlackJackRules::Hand>(digit);
    // The hand whose turn it is draws at full item alpha; the other is multiplied by 0.4.
    draw_hand(which, transform, alpha * (rules_.turn() == which ? 1.0f : dimmed));
}

void BlackJack::draw_hand(BlackJackRules::Hand which, const CardTransform& transform, float alpha)
{
    Cards& cards = Cards::instance();
    // The blank picture goes first so that the hand's cards lie over it.
    cards.draw_picture(picture(0), transform, alpha, 1.0f);
    const BlackJackHand& hand = rules_.hand(which);
    const float s = transform.scale;
    for (size_t n = 0; n < hand.count(); ++n) {
        float x = 0.0f;
        float y = 0.0f;
        card_place(n, hand.count(), x, y);
        // Offsets are in card units, so they are multiplied by the slot's scale before being added
        // to its position.
        const CardTransform place {transform.x + x * s, transform.y + y * s, s, transform.rotation};
        cards.draw(hand.card(n), place, 0.0f, false, Cards::whole, alpha);
    }
}

} // namespace Tolvik
