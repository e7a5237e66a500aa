/*
 * Maps a point in card units to layout units: turned about the top-left corner, then scaled, then
 * moved onto (x, y).
 */
#include "game/screens/base/CardTransform.h"

#include <cmath>
#include <numbers>

namespace Tolvik {

void CardTransform::place(float card_x, float card_y, float out[2]) const
{
    const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // At 90 degrees the card point (1, 0) lands on (x, y + scale).
    out[0] = x + scale * (card_x * c - card_y * s);
    out[1] = y + scale * (card_x * s + card_y * c);
}

} // namespace Tolvik
