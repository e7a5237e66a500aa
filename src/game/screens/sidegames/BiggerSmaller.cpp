/*
 * Plays higher or lower by handing each frame's hurry request, time step and key press to
 * HigherLowerRules. It then draws slots 0 and 1 as the two arrow pictures and every higher slot as
 * the reel the rules own.
 */
#include "game/screens/sidegames/BiggerSmaller.h"

#include "game/screens/base/Cards.h"
#include "layout/Layout_Item.h"

namespace Tolvik {

BiggerSmaller::BiggerSmaller()
    : SideGame(id, layout_file)
    , rules_(controller(), *this)
{
}

bool BiggerSmaller::Enter()
{
    const bool entered = SideGame::Enter();
    add_pictures({"card_down", "card_up"});
    rules_.enter(reel_sounds());
    return entered;
}

void BiggerSmaller::Update()
{
    if (hurried(rules_.hurryable() && !covered()))
        rules_.hurry();
    rules_.update(AnimationStep());
    forget_key_press();
    show_prize("prize", HigherLowerRules::win_step);
    StateWithStatusBar::Update();
}

void BiggerSmaller::draw_card(int digit, const CardTransform& transform, JX::Layout_Item& item)
{
    const float alpha = item.current.alpha.value;
    if (digit > 1) {
        Cards::instance().draw_reel(rules_.reel(), transform, alpha);
        return;
    }
    // The slot whose digit equals the rules' choice value is drawn at the item's alpha times 0.3;
    // the other arrow keeps the item's alpha.
    const float shade = digit == static_cast<int>(rules_.choice()) ? dimmed : 1.0f;
    Cards::instance().draw_picture(picture(static_cast<size_t>(digit)), transform, alpha * shade, 1.0f);
}

} // namespace Tolvik
