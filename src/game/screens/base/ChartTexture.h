// ChartTexture: the statistics chart of a game mode as a texture, made from the chart canvas
// when a screen with a "stats" item needs it and drawn into that item's rectangle every frame
// without making anything new. Owned by its screen; user-interface thread only.
#pragma once

#include "game/rules/Canvas.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "render/VertexList.h"

#include <cstddef>
#include <cstdint>

namespace JX {
class Layout_Item;
}

namespace Tolvik {

class AllStatistics;

class ChartTexture {
public:
    ChartTexture();

    // Draws the mode's chart and uploads it, unless the texture already shows that history
    // as it is now. False when there is no texture (no drawing context, or no memory).
    bool refresh(const AllStatistics& statistics, int32_t mode);
    // The chart over the item's rectangle (its size, anchor, scale and turn), white at alpha.
    void draw(const JX::Layout_Item& item, float alpha);
    // Gives the texture back; the next refresh makes a new one.
    void release();

    bool made() const { return texture_.isValid(); }
    // Counts the charts made, so that what is written beside the chart can follow it.
    uint32_t version() const { return version_; }

private:
    // What the texture was made from, to tell when the history has changed.
    struct Source {
        int32_t mode = -1;
        size_t count = 0;
        int64_t last_cash = 0;
        int32_t last_time = 0;
        bool operator==(const Source&) const = default;
    };
    static Source source_of(const AllStatistics& statistics, int32_t mode);
    bool upload();

    Canvas canvas_;
    JX::Image image_;
    JX::Texture2D texture_ {0};
    JX::VertexList_P2T2 quad_;
    Source source_;
    uint32_t version_ = 0;
};

} // namespace Tolvik
