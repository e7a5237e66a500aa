/*
 * Finds where the texts and pictures of a drawn layout cross the screen's edges, or the content
 * area, corner squares and ornaments of a panel beneath them. The constructor walks the current
 * animation's draw order once and turns each visible item whose picture's name hash is in the art
 * table into a Panel, its art scaled to the item's rectangle. It then notes, for each ornament,
 * which later picture hides it. ofText and ofItem take the smallest earlier panel under an item's
 * centre and collect EdgeProblems from addProblems, addCorners and addOrnaments. The layout and
 * the art table must outlive the object, since panels point into both.
 */
#include "LayoutEdges.h"

#include "core/NameHash.h"
#include "layout/Layout.h"
#include "layout/Layout_Animation.h"
#include "layout/Layout_AnimationItem.h"
#include "layout/Layout_Item.h"

#include <algorithm>
#include <cstdio>

namespace ToolCommands {

namespace {

// Half a unit of rounding is no problem.
constexpr float tolerance = 0.5f;

float area(const EdgeRect& r)
{
    return (r.x1 - r.x0) * (r.y1 - r.y0);
}

// An item placed on a faded-out item (a page of a list not shown) is not drawn.
bool onHiddenParent(const JX::Layout_AnimationItem& item)
{
    // Only the direct parent is checked, and the negated test also counts a NaN alpha as faded
    // out.
    return item.parent && !(item.parent->current.alpha.value > 0.0f);
}

bool visible(const JX::Layout_AnimationItem& item)
{
    // Only unrotated items count, because their Rect is compared here as an axis-aligned box.
    return item.item && item.current.alpha.value > 0.0f && item.current.scale.value > 0.0f
        && item.name != item.focusMarker && item.current.rotation.value == 0.0f && !onHiddenParent(item);
}

EdgeRect rectOf(const JX::Layout_AnimationItem& item)
{
    float r[4];
    item.Rect(r);
    return {r[0], r[1], r[2], r[3]};
}

} // namespace

bool addPanelArt(const std::string& line, PanelArts& out)
{
    // A line such as "p.png 200x100 10,12,10,12 16 40,0,20,8" needs seven conversions (%n is not
    // counted), and %n marks where the optional part begins; a width or height that is not above
    // 0, NaN included, is refused.
    char picture[128];
    PanelArt art;
    EdgeRect& in = art.insets;
    int used = 0;
    if (std::sscanf(line.c_str(), "%127s %fx%f %f,%f,%f,%f %n", picture, &art.width, &art.height, &in.x0,
            &in.y0, &in.x1, &in.y1, &used)
            != 7
        || !(art.width > 0.0f) || !(art.height > 0.0f))
        return false;
    size_t at = static_cast<size_t>(used);
    int more = 0;
    // Whatever follows the insets begins with the corner size, which may not be negative.
    if (at < line.size()) {
        if (std::sscanf(line.c_str() + at, "%f %n", &art.corner, &more) != 1 || art.corner < 0.0f)
            return false;
        at += static_cast<size_t>(more);
    }
    while (at < line.size()) {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        more = 0;
        // Each "X,Y,W,H" is stored as a box from (X,Y) to (X+W,Y+H), so "40,0,20,8" becomes
        // {40,0,60,8}; the more==0 test stops a step that consumed nothing.
        if (std::sscanf(line.c_str() + at, "%f,%f,%f,%f %n", &x, &y, &w, &h, &more) != 4 || more == 0
            || !(w > 0.0f) || !(h > 0.0f))
            return false;
        art.ornaments.push_back({x, y, x + w, y + h});
        at += static_cast<size_t>(more);
    }
    // A later line for the same picture hash replaces the earlier one.
    out[JX::nameHash(picture)] = art;
    return true;
}

LayoutEdges::LayoutEdges(const JX::Layout& layout, const PanelArts& arts, bool screenEdges)
    : layout_(layout)
    , screen_ {layout.viewport[0], layout.viewport[1], layout.viewport[2], layout.viewport[3]}
    , screenEdges_(screenEdges)
{
    if (!layout.current)
        return;
    const auto& order = layout.current->drawOrder;
    for (size_t k = 0; k < order.count(); ++k) {
        const JX::Layout_AnimationItem& item = *order[k];
        if (!visible(item))
            continue;
        const auto art = arts.find(item.item->pictureName);
        if (art == arts.end())
            continue;
        const EdgeRect outline = rectOf(item);
        // Art made at 200x100 and drawn at 400x150 gives sx 2 and sy 1.5, so a left inset of 10
        // becomes 20, a top inset of 12 becomes 18 and a corner of 16 becomes cornerX 32 and
        // cornerY 24.
        const float sx = (outline.x1 - outline.x0) / art->second.width;
        const float sy = (outline.y1 - outline.y0) / art->second.height;
        const EdgeRect& in = art->second.insets;
        std::vector<EdgeRect> ornaments;
        for (const EdgeRect& o : art->second.ornaments)
            ornaments.push_back({outline.x0 + o.x0 * sx, outline.y0 + o.y0 * sy, outline.x0 + o.x1 * sx,
                outline.y0 + o.y1 * sy});
        panels_.push_back({&item, k, outline,
            {outline.x0 + in.x0 * sx, outline.y0 + in.y0 * sy, outline.x1 - in.x1 * sx,
                outline.y1 - in.y1 * sy},
            art->second.corner * sx, art->second.corner * sy, std::move(ornaments), &art->second.ornaments,
            in.x0 > 0.0f || in.y0 > 0.0f || in.x1 > 0.0f || in.y1 > 0.0f, {}});
    }
    // Hiders are found once panels_ is complete; the vector is not changed afterwards, so the
    // Panel pointers that panelUnder returns stay valid.
    for (Panel& panel : panels_)
        findHiders(panel);
}

size_t LayoutEdges::orderOf(const JX::Layout_AnimationItem& item) const
{
    // A linear search; an item not in the draw order gets count(), so every panel counts as drawn
    // before it.
    const auto& order = layout_.current->drawOrder;
    for (size_t k = 0; k < order.count(); ++k)
        if (order[k] == &item)
            return k;
    return order.count();
}

const LayoutEdges::Panel* LayoutEdges::panelUnder(
    const JX::Layout_AnimationItem& item, float x, float y) const
{
    const size_t order = orderOf(item);
    const Panel* found = nullptr;
    for (const Panel& panel : panels_) {
        const EdgeRect& r = panel.outline;
        // A point on the outline counts as inside. Among the panels drawn earlier, the one with
        // the smallest area wins, and on a tie the first in draw order stays.
        if (panel.order >= order || x < r.x0 || x > r.x1 || y < r.y0 || y > r.y1)
            continue;
        if (!found || area(r) < area(found->outline))
            found = &panel;
    }
    return found;
}

void LayoutEdges::addProblems(const EdgeRect& rect, const EdgeRect& area, float margin,
    const JX::Layout_AnimationItem* panel, std::vector<EdgeProblem>& out)
{
    // beyond is positive where rect passes that side of area. With area.x0 100 and margin 4,
    // rect.x0 102 gives -2+4=2, reported as too near, while rect.x0 104 gives 0 and is not
    // reported.
    const struct {
        const char* edge;
        float beyond;
    } edges[] = {
        {"left", area.x0 - rect.x0},
        {"top", area.y0 - rect.y0},
        {"right", rect.x1 - area.x1},
        {"bottom", rect.y1 - area.y1},
    };
    for (const auto& e : edges)
        if (e.beyond + margin > tolerance)
            out.push_back({e.edge, false, panel, e.beyond, margin});
}

void LayoutEdges::addCorners(const EdgeRect& rect, const Panel& panel, std::vector<EdgeProblem>& out)
{
    // Corners are checked only when both scaled sides are above 0.
    if (panel.cornerX <= 0.0f || panel.cornerY <= 0.0f)
        return;
    const EdgeRect& o = panel.outline;
    const struct {
        const char* corner;
        EdgeRect square;
    } corners[] = {
        {"top left", {o.x0, o.y0, o.x0 + panel.cornerX, o.y0 + panel.cornerY}},
        {"top right", {o.x1 - panel.cornerX, o.y0, o.x1, o.y0 + panel.cornerY}},
        {"bottom left", {o.x0, o.y1 - panel.cornerY, o.x0 + panel.cornerX, o.y1}},
        {"bottom right", {o.x1 - panel.cornerX, o.y1 - panel.cornerY, o.x1, o.y1}},
    };
    for (const auto& c : corners) {
        // The rect must overlap a corner square by more than half a unit both ways; the smaller
        // overlap is reported, with margin 0.
        const float overlapX = std::min(rect.x1, c.square.x1) - std::max(rect.x0, c.square.x0);
        const float overlapY = std::min(rect.y1, c.square.y1) - std::max(rect.y0, c.square.y0);
        if (overlapX > tolerance && overlapY > tolerance)
            out.push_back({c.corner, true, panel.item, std::min(overlapX, overlapY), 0.0f});
    }
}

bool LayoutEdges::hides(const EdgeRect& rect, const EdgeRect& ornament)
{
    // The rect must cover the ornament whole, with half a unit of slack on each side.
    return rect.x0 <= ornament.x0 + tolerance && rect.y0 <= ornament.y0 + tolerance
        && rect.x1 >= ornament.x1 - tolerance && rect.y1 >= ornament.y1 - tolerance;
}

void LayoutEdges::findHiders(Panel& panel) const
{
    const auto& order = layout_.current->drawOrder;
    // count() stands for an ornament that nothing hides. Only items drawn after the panel are
    // tried, and texts, zero-width items and clickable items are skipped; the first hider found is
    // kept.
    panel.hiddenFrom.assign(panel.ornaments.size(), order.count());
    for (size_t k = panel.order + 1; k < order.count(); ++k) {
        const JX::Layout_AnimationItem& item = *order[k];
        if (!visible(item) || item.item->font || !(item.current.size[0].value > 0.0f) || item.IsClickable())
            continue;
        const EdgeRect rect = rectOf(item);
        for (size_t i = 0; i < panel.ornaments.size(); ++i)
            if (panel.hiddenFrom[i] == order.count() && hides(rect, panel.ornaments[i]))
                panel.hiddenFrom[i] = k;
    }
}

void LayoutEdges::addOrnaments(const EdgeRect& rect, const JX::Layout_AnimationItem& item, const Panel& panel,
    std::vector<EdgeProblem>& out) const
{
    const size_t order = orderOf(item);
    for (size_t i = 0; i < panel.ornaments.size(); ++i) {
        const EdgeRect& o = panel.ornaments[i];
        const float overlapX = std::min(rect.x1, o.x1) - std::max(rect.x0, o.x0);
        const float overlapY = std::min(rect.y1, o.y1) - std::max(rect.y0, o.y0);
        // Over an ornament that a background drawn before hides, or hiding it whole itself.
        if (overlapX <= tolerance || overlapY <= tolerance || panel.hiddenFrom[i] <= order)
            continue;
        EdgeProblem problem {"", false, panel.item, std::min(overlapX, overlapY), 0.0f};
        problem.ornament = true;
        // The position is taken from the art's unscaled ornament, so it matches the numbers in the
        // art line.
        problem.ornamentAt[0] = (*panel.artOrnaments)[i].x0;
        problem.ornamentAt[1] = (*panel.artOrnaments)[i].y0;
        out.push_back(problem);
    }
}

std::vector<EdgeProblem> LayoutEdges::ofText(
    const JX::Layout_AnimationItem& item, const EdgeRect& block, float lineHeight) const
{
    std::vector<EdgeProblem> out;
    if (onHiddenParent(item))
        return out;
    const float textRoom = std::max(textMargin, lineHeight * textMarginShare);
    if (screenEdges_)
        addProblems(block, screen_, textRoom, nullptr, out);
    if (const JX::Layout_AnimationItem* face = item.parent;
        face && face->item && face->current.size[0].value > 0.0f) {
        const EdgeRect r = rectOf(*face);
        // A face 48 high keeps 18 units at each end; the ends are checked only when the block fits
        // into the face's width less 36 (plus half a unit of slack).
        const float margin = (r.y1 - r.y0) * labelMargin;
        if (block.x1 - block.x0 <= r.x1 - r.x0 - 2.0f * margin + tolerance) {
            std::vector<EdgeProblem> ends;
            // Only the ends: a label's line may fill the face's height.
            const float middle = (r.y0 + r.y1) * 0.5f;
            // For the flat strip at the face's middle, the top and bottom give -h/2 + 0.375h,
            // below 0, so only left and right can be reported.
            addProblems({block.x0, middle, block.x1, middle}, r, margin, face, ends);
            for (EdgeProblem& problem : ends)
                problem.face = true;
            out.insert(out.end(), ends.begin(), ends.end());
        }
    }
    const float x = (block.x0 + block.x1) * 0.5f;
    const float y = (block.y0 + block.y1) * 0.5f;
    if (const Panel* panel = panelUnder(item, x, y)) {
        if (panel->bordered)
            addProblems(block, panel->content, textRoom, panel->item, out);
        addCorners(block, *panel, out);
        addOrnaments(block, item, *panel, out);
    }
    return out;
}

std::vector<EdgeProblem> LayoutEdges::ofItem(const JX::Layout_AnimationItem& item) const
{
    std::vector<EdgeProblem> out;
    // Texts, invisible items and zero-width items are skipped here, and so is any item that is
    // itself a panel.
    if (!visible(item) || item.item->font || !(item.current.size[0].value > 0.0f))
        return out;
    for (const Panel& panel : panels_)
        if (panel.item == &item)
            return out;
    const EdgeRect rect = rectOf(item);
    // The screen's edges are checked only for clickable items, and with no margin.
    if (screenEdges_ && item.IsClickable())
        addProblems(rect, screen_, 0.0f, nullptr, out);
    if (const Panel* panel = panelUnder(item, (rect.x0 + rect.x1) * 0.5f, (rect.y0 + rect.y1) * 0.5f)) {
        if (panel->bordered)
            addProblems(rect, panel->content, 0.0f, panel->item, out);
        addCorners(rect, *panel, out);
        addOrnaments(rect, item, *panel, out);
    }
    return out;
}

} // namespace ToolCommands
