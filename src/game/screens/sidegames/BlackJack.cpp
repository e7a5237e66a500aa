#include "game/screens/sidegames/BlackJack.h"

#include "core/NameHash.h"
#include "game/screens/base/Cards.h"
#include "layout/Layout.h"
#include "layout/Layout_Item.h"
#include "render/RAL.h"

#include <array>

namespace Tolvik {

namespace {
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
    rules_.update(AnimationStep());
    forget_key_press();
    if (JX::Layout* layout = main_layout())
        for (size_t hand = 0; hand < score_names.size(); ++hand)
            layout->SetVariableInt(score_names[hand],
                static_cast<int>(rules_.hand(static_cast<BlackJackRules::Hand>(hand)).score()));
    StateWithStatusBar::Update();
}

void BlackJack::card_place(size_t n, float& x, float& y)
{
    const auto rows = static_cast<float>(n / 3);
    const auto within = static_cast<float>(n % 3);
    // Three cards rise to the right; the next row starts below and a little right of the last.
    x = first_x + rows * (2.0f * step_x + row_x) + within * step_x;
    y = first_y + rows * (2.0f * step_y + row_y) + within * step_y;
}

void BlackJack::draw_card(int digit, const CardTransform& transform, JX::Layout_Item& item)
{
    const float alpha = item.current.alpha.value;
    if (digit > 1) {
        Cards::instance().draw_reel(rules_.reel(), transform, alpha);
        return;
    }
    const auto which = static_cast<BlackJackRules::Hand>(digit);
    draw_hand(which, transform, alpha * (rules_.turn() == which ? 1.0f : dimmed));
}

void BlackJack::draw_hand(BlackJackRules::Hand which, const CardTransform& transform, float alpha)
{
    Cards& cards = Cards::instance();
    cards.draw_picture(picture(0), transform, alpha, 1.0f);
    const BlackJackHand& hand = rules_.hand(which);
    const JX::Layout* layout = main_layout();
    if (hand.count() == 0 || !layout)
        return;
    // The hand is clipped to its area; the layout's viewport maps layout units to the screen.
    const float* viewport = layout->viewport;
    const float width = viewport[2] - viewport[0];
    const float height = viewport[3] - viewport[1];
    if (width <= 0.0f || height <= 0.0f)
        return;
    const float s = transform.scale;
    const float left = transform.x + (Cards::width / 2 + area_left) * s;
    JX::RAL::setScissorRect((left - viewport[0]) / width, (transform.y - viewport[1]) / height,
        area_width * s / width, area_height * s / height);
    JX::RAL::enable(JX::RAL::Capability::ScissorTest);
    for (size_t n = 0; n < hand.count(); ++n) {
        float x = 0.0f;
        float y = 0.0f;
        card_place(n, x, y);
        const CardTransform place {transform.x + x * s, transform.y + y * s, s, transform.rotation};
        cards.draw(hand.card(n), place, 0.0f, false, Cards::whole, alpha);
    }
    JX::RAL::disable(JX::RAL::Capability::ScissorTest);
}

} // namespace Tolvik
