// CardTransform: where a card is drawn: the point its top-left corner sits on, its scale
// (layout units per card unit) and its turn in degrees, clockwise. A plain value; any thread.
#pragma once

namespace Tolvik {

struct CardTransform {
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
    float rotation = 0.0f;

    // The layout point of a point of the card, in card units.
    void place(float card_x, float card_y, float out[2]) const;
};

} // namespace Tolvik
