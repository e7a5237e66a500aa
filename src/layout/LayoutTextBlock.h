// LayoutTextBlock: draws the text of a layout item with its font: measured or
// fixed block size, horizontal and vertical alignment per line, wrapping,
// `keep_end` for a single line that keeps its end visible, rotation about the
// item, and the blinking caret of the text field being edited. A stack object
// per draw; user-interface thread only.
#pragma once

#include "core/TString.h"

#include <array>

namespace JX {

class Font;
class Layout;
class Layout_Item;

class LayoutTextBlock {
public:
    // Width of the caret, and how far above a line's top it starts.
    static constexpr float caretWidth = 4.0f;
    static constexpr float caretRise = 6.0f;
    // The caret shows and hides this many times a second, in turn.
    static constexpr double caretBlinksPerSecond = 3.0;
    // Room kept for the caret at the end of an edited line.
    static constexpr float editingMargin = 4.0f;

    // The top left corner of a whole block of this size as the item places it (its position,
    // anchor, text offset and alignment), in the layout's coordinates: where a measured text
    // shows, for whoever keeps clear of it or checks it.
    static std::array<float, 2> BlockOrigin(const Layout_Item& item, float width, float height);

    // The item must have a font.
    LayoutTextBlock(Layout& layout, Layout_Item& item, bool editing);

    // Draws with the colour (R, G, B, A) and stores the block's size in the item.
    void Draw(const float colour[4]);

private:
    // Draws one line at the pen's height; answers the height the font reports for it.
    float DrawLine(const TString& line, float x, float y, float wrapWidth, float boxWidth);
    void DrawCaret(float blockHeight) const;

    Layout& layout_;
    Layout_Item& item_;
    Font& font_;
    bool editing_;
    float lastLineX_ = 0.0f;
    float lastLineWidth_ = 0.0f;
    float lastLineTop_ = 0.0f;
};

} // namespace JX
