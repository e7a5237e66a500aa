/*
 * Draws an item's text line by line with its font and records the block's size in the item. Draw
 * resolves the text, sets the scale and fixed advance, shrinks the scale to fit when asked, and
 * takes the block size from the item or from the font. It then hands each newline-separated line
 * to DrawLine, which aligns it horizontally and remembers where it went, so DrawCaret can put the
 * caret after the last line. BlockOrigin gives the same placement, but aligns the whole block's
 * width at once.
 */
#include "layout/LayoutTextBlock.h"

#include "appcore/FrameSchedule.h"
#include "core/NameHash.h"
#include "layout/Layout.h"
#include "layout/LayoutNumbers.h"
#include "render/Font.h"
#include "render/RAL.h"
#include "render/VertexList.h"

#include <cmath>
#include <cstring>

namespace JX {

namespace {

constexpr uint32_t alignRight = nameHash("right");
constexpr uint32_t alignCenter = nameHash("center");
constexpr uint32_t alignBottom = nameHash("bottom");
constexpr uint32_t alignKeepEnd = nameHash("keep_end");

} // namespace

std::array<float, 2> LayoutTextBlock::BlockOrigin(const Layout_Item& item, float width, float height)
{
    const Layout_Values& values = item.current;
    // The item's world position less its anchor, plus the text offset, is the unaligned corner.
    // The alignments below then move it left or up by all or half of the block's size.
    float x = values.world[0] - values.anchor[0].value + item.textOffset[0];
    float y = values.world[1] - values.anchor[1].value + item.textOffset[1];
    // Example: a block 120 wide with an unaligned x of 300 starts at 180 when right-aligned and at
    // 240 when centered.
    if (item.textAlignX == alignRight)
        x -= width;
    else if (item.textAlignX == alignCenter)
        x -= width * 0.5f;
    if (item.textAlignY == alignBottom)
        y -= height;
    else if (item.textAlignY == alignCenter)
        y -= height * 0.5f;
    return {x, y};
}

LayoutTextBlock::LayoutTextBlock(Layout& layout, Layout_Item& item, bool editing)
    : layout_(layout)
    , item_(item)
    , font_(*item.font)
    , editing_(editing)
{
}

void LayoutTextBlock::Draw(const float colour[4])
{
    // A copy: resolving may hand out a variable's text, which later lookups can move.
    const TString text = layout_.ResolveText(item_.text);
    if (text.empty() && !editing_)
        return;
    const Layout_Values& values = item_.current;
    font_.setTextScale(values.scale.value);
    font_.setFixedAdvance(item_.charWidth);
    const float sizeX = values.size[0].value;
    const float boxWidth = sizeX - (editing_ ? editingMargin : 0.0f);
    const bool fit = (item_.flags & Layout_Item::Flag_FitWidth) != 0;
    // The width passed to the font for wrapping is 0 when the item has no positive width, fits its
    // width by scaling, or keeps its end visible; otherwise it is the item's width.
    const float wrapWidth = sizeX <= 0.0f || fit || item_.textAlignX == alignKeepEnd ? 0.0f : sizeX;
    // Example: with width 100, scale 1 and text measured at 125, the scale becomes 0.8. Text that
    // already fits keeps its scale.
    if (fit && sizeX > 0.0f) {
        const float width = font_.measureText(text.c_str(), 0, false);
        if (width > sizeX)
            font_.setTextScale(values.scale.value * sizeX / width);
    }

    float blockWidth = 0.0f;
    float blockHeight = 0.0f;
    // A fixed text size takes the block from the item's size. Otherwise this drawText call, at
    // origin 0,0 with its third argument true, returns the whole text's height and fills
    // blockWidth.
    if (item_.flags & Layout_Item::Flag_FixedTextSize) {
        blockWidth = sizeX;
        blockHeight = values.size[1].value;
    } else {
        font_.setOrigin(0.0f, 0.0f);
        blockHeight = font_.drawText(text.c_str(), wrapWidth, true, &blockWidth, 0.0f);
    }
    item_.measuredTextSize[0] = blockWidth;
    item_.measuredTextSize[1] = blockHeight;

    // Only vertical alignment moves the whole block. Horizontal alignment is done per line in
    // DrawLine, so each line of a centered block is centered on its own.
    const float x = values.world[0] - values.anchor[0].value + item_.textOffset[0];
    float y = values.world[1] - values.anchor[1].value + item_.textOffset[1];
    if (item_.textAlignY == alignBottom)
        y -= blockHeight;
    else if (item_.textAlignY == alignCenter)
        y -= blockHeight * 0.5f;

    RAL::setColor(colour);
    const float rotation = values.rotation.value;
    // Translating to the item's world position, rotating, and translating back turns the text
    // about that point. The matrix is popped only after the caret is drawn, so the caret turns
    // with the text.
    if (rotation != 0.0f) {
        RAL::pushMatrix();
        RAL::translate(values.world[0], values.world[1], 0.0f);
        RAL::rotate(rotation, 0.0f, 0.0f, 1.0f, false);
        RAL::translate(-values.world[0], -values.world[1], 0.0f);
    }
    const char* start = text.c_str();
    // Each piece split at '\n' is drawn at the pen's height, which then moves down by the height
    // the font returns. A text ending in a newline therefore draws one empty last line, and the
    // caret goes there.
    for (;;) {
        const char* end = std::strchr(start, '\n');
        TString line;
        line.assign(start, end ? static_cast<size_t>(end - start) : std::strlen(start));
        y += DrawLine(line, x, y, wrapWidth, boxWidth);
        if (!end)
            break;
        start = end + 1;
    }
    // Example: at time 1.5 s, thirds is 4.5, so the frame schedule is asked for a change in (5 -
    // 4.5) / 3 s, about 0.167 s, when the next third begins.
    if (editing_) {
        // The caret blinks in thirds of a second: the frame changes only when a third begins.
        const double thirds = static_cast<double>(layout_.time) * caretBlinksPerSecond;
        if (LayoutTruncateToInt(thirds) % 2 != 0)
            DrawCaret(blockHeight);
        FrameSchedule::instance().changeIn(
            static_cast<float>((std::floor(thirds) + 1.0 - thirds) / caretBlinksPerSecond));
    }
    if (rotation != 0.0f)
        RAL::popMatrix();
}

float LayoutTextBlock::DrawLine(const TString& line, float x, float y, float wrapWidth, float boxWidth)
{
    // keep_end moves a line wider than the box left by the excess, so its end stays at the box's
    // right edge. Example: a 130-wide line in a 96-wide box starts 34 to the left.
    const float width = font_.measureText(line.c_str(), 0, false);
    if (item_.textAlignX == alignRight)
        x -= width;
    else if (item_.textAlignX == alignCenter)
        x -= width * 0.5f;
    else if (item_.textAlignX == alignKeepEnd && width > boxWidth)
        x -= width - boxWidth;
    // These always describe the last line drawn, which is where the caret goes once the loop ends.
    lastLineX_ = x;
    lastLineWidth_ = width;
    lastLineTop_ = y;
    font_.setOrigin(x, y);
    return font_.drawText(line.c_str(), wrapWidth, false, nullptr, 0.0f);
}

void LayoutTextBlock::DrawCaret(float blockHeight) const
{
    // The caret starts at the end of the last line, caretRise above that line's top, and is as
    // tall as the whole block.
    const float x0 = lastLineX_ + lastLineWidth_;
    const float y0 = lastLineTop_ - caretRise;
    const float x1 = x0 + caretWidth;
    const float y1 = y0 + blockHeight;
    // Two triangles, six vertices, all with zero texture coordinates. Texturing is off while they
    // draw, so the colour set in Draw fills them, and it is switched on again afterwards. If
    // reserving fails, no caret is drawn.
    VertexList_P2T2 caret;
    if (!caret.reserve(6))
        return;
    caret.addVertex(x0, y0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    caret.addVertex(x0, y1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    caret.addVertex(x1, y0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    caret.addVertex(x1, y0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    caret.addVertex(x0, y1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    caret.addVertex(x1, y1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    RAL::disable(RAL::Capability::Texture2D);
    caret.bind();
    caret.draw();
    RAL::enable(RAL::Capability::Texture2D);
}

} // namespace JX
