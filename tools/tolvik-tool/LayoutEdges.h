// LayoutEdges: for check-texts, what a played layout shows beyond an edge: texts that cross
// or touch the edge of the screen or of the panel they sit on, and items that stick out of
// the screen or of their panel. A panel is an item drawn with a picture of the panel table,
// whose content area lies inside its border. A stack object per layout and screen shape;
// main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace JX {
class Layout;
class Layout_AnimationItem;
} // namespace JX

namespace ToolCommands {

struct EdgeRect {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

// A panel's art: the size it was drawn for, the insets of its content area, the side of the
// square at each corner that holds an ornament and the rectangles of any other ornaments
// printed on it, at that size; drawn at another size, they scale with it.
struct PanelArt {
    float width = 0.0f;
    float height = 0.0f;
    EdgeRect insets;
    float corner = 0.0f;
    std::vector<EdgeRect> ornaments;
};

// By the picture's name hash.
using PanelArts = std::map<uint32_t, PanelArt>;

// Adds the panel of a line "PICTURE WxH LEFT,TOP,RIGHT,BOTTOM [CORNER [X,Y,W,H]...]" (the
// ornaments' rectangles after the corner); false when it is no such line.
bool addPanelArt(const std::string& line, PanelArts& out);

// One edge that an item crosses or comes too near.
struct EdgeProblem {
    // "left", "top", "right" or "bottom" edge, or "top left" ... "bottom right" corner.
    const char* edge = "";
    bool corner = false;
    // The panel or the face, or null for the screen.
    const JX::Layout_AnimationItem* panel = nullptr;
    // How far the item reaches beyond the edge (above 0), or its gap to the edge (0 or less:
    // -gap) when it touches it.
    float beyond = 0.0f;
    // The room the item should keep from the edge.
    float margin = 0.0f;
    // The edge is a face's (the item the text is placed on), not a panel's.
    bool face = false;
    // An ornament of the panel's art; ornamentAt is its top left corner in the art's units.
    bool ornament = false;
    float ornamentAt[2] = {0.0f, 0.0f};
};

class LayoutEdges {
public:
    // A text keeps this much room from the edges it sits within, in design units, and at
    // least this share of its line's height: a large title needs more air than a line of text.
    static constexpr float textMargin = 4.0f;
    static constexpr float textMarginShare = 0.2f;
    // A label keeps this share of its face's height clear at the left and at the right, for
    // the rounded ends of a button.
    static constexpr float labelMargin = 0.375f;

    // The layout has been played and drawn; without screenEdges only the panels are checked.
    LayoutEdges(const JX::Layout& layout, const PanelArts& arts, bool screenEdges);

    // The problems of a text block drawn by the item; a label on a face too wide for its room
    // is left to the width check. Items placed on a faded-out item (a page not shown) are not
    // drawn and have none.
    std::vector<EdgeProblem> ofText(
        const JX::Layout_AnimationItem& item, const EdgeRect& block, float lineHeight) const;
    // The problems of a picture item's rectangle; a panel itself is not checked.
    std::vector<EdgeProblem> ofItem(const JX::Layout_AnimationItem& item) const;

private:
    struct Panel {
        const JX::Layout_AnimationItem* item;
        size_t order;
        EdgeRect outline;
        EdgeRect content;
        // The side of a corner's ornament, in each direction.
        float cornerX;
        float cornerY;
        // The other ornaments where the panel draws them, and as the art places them.
        std::vector<EdgeRect> ornaments;
        const std::vector<EdgeRect>* artOrnaments;
        // Insets all 0: a surface without a border (the table's felt), whose ornaments alone
        // are checked.
        bool bordered;
        // Per ornament, the draw order of the first picture that takes no clicks and hides it
        // whole (a background over the felt): from there on it is out of sight.
        std::vector<size_t> hiddenFrom;
    };

    // The smallest panel drawn before the item that holds the point.
    const Panel* panelUnder(const JX::Layout_AnimationItem& item, float x, float y) const;
    size_t orderOf(const JX::Layout_AnimationItem& item) const;
    static void addProblems(const EdgeRect& rect, const EdgeRect& area, float margin,
        const JX::Layout_AnimationItem* panel, std::vector<EdgeProblem>& out);
    static void addCorners(const EdgeRect& rect, const Panel& panel, std::vector<EdgeProblem>& out);
    // A picture that takes no clicks may hide an ornament whole (a background over the felt);
    // a part covered, or a button or a text over one still in sight, is a problem.
    static bool hides(const EdgeRect& rect, const EdgeRect& ornament);
    void findHiders(Panel& panel) const;
    void addOrnaments(const EdgeRect& rect, const JX::Layout_AnimationItem& item, const Panel& panel,
        std::vector<EdgeProblem>& out) const;

    const JX::Layout& layout_;
    EdgeRect screen_;
    bool screenEdges_;
    std::vector<Panel> panels_;
};

} // namespace ToolCommands
