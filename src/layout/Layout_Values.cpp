/*
 * Stores and combines a key's property values: each property bit maps to a fixed number of bound
 * values, each a number plus an optional variable hash. Components and componentCounts give every
 * operation the same view of the properties, and the mask records which properties are present.
 * Copying, inheritance, interpolation and refreshing from layout variables all work over that
 * view, and ParseComponents fills it from text.
 */
#include "layout/Layout_Values.h"

#include "core/NameHash.h"
#include "layout/Layout.h"
#include "layout/LayoutEasing.h"
#include "layout/LayoutNumbers.h"

#include <cstdlib>

namespace JX {

namespace {

// Indexed by property bit, in the order of the Components switch; each count must match the array
// returned there.
constexpr int componentCounts[LayoutProperty_Count] = {3, 3, 3, 1, 3, 4, 4, 1, 1, 4, 4, 1, 1, 1, 1, 1, 1};

// The layout-wide properties, from master volume to coordinate rotation.
constexpr bool isLayoutWide(int bit)
{
    return bit >= LayoutProperty_MasterVolume && bit <= LayoutProperty_CoordsRotation;
}

void copyComponents(BoundValue* to, const BoundValue* from, int count)
{
    for (int i = 0; i < count; ++i)
        to[i] = from[i];
}

// Hash of a name of n characters (n may be 0: the empty name).
uint32_t nameHashOfRange(const char* text, size_t n)
{
    return n == 0 ? nameHash("") : nameHash(text, static_cast<int>(n));
}

bool isSeparator(char c)
{
    return c == ',' || c == ';';
}

void refreshAll(BoundValue* values, int count, Layout& layout)
{
    // Only components bound to a variable are re-read; plain numbers stay as they are.
    for (int i = 0; i < count; ++i)
        if (values[i].variable != 0)
            values[i].value = LayoutTextToFloat(layout.GetVariable(values[i].variable));
}

} // namespace

int Layout_Values::ComponentCount(int bit)
{
    // 0 for a bit out of range.
    return bit >= 0 && bit < LayoutProperty_Count ? componentCounts[bit] : 0;
}

const BoundValue* Layout_Values::Components(int bit) const
{
    switch (bit) {
    case LayoutProperty_Anchor:
        return anchor;
    case LayoutProperty_Position:
        return position;
    case LayoutProperty_Offset:
        return offset;
    case LayoutProperty_Scale:
        return &scale;
    case LayoutProperty_Size:
        return size;
    case LayoutProperty_Uv:
        return uv;
    case LayoutProperty_Color:
        return color;
    case LayoutProperty_Alpha:
        return &alpha;
    case LayoutProperty_Rotation:
        return &rotation;
    case LayoutProperty_Scissor:
        return scissor;
    case LayoutProperty_SourceRect:
        return sourceRect;
    case LayoutProperty_StartAngle:
        return &startAngle;
    case LayoutProperty_EndAngle:
        return &endAngle;
    case LayoutProperty_MasterVolume:
        return &masterVolume;
    case LayoutProperty_MusicVolume:
        return &musicVolume;
    case LayoutProperty_MasterAlpha:
        return &masterAlpha;
    case LayoutProperty_CoordsRotation:
        return &coordsRotation;
    default:
        return nullptr;
    }
}

BoundValue* Layout_Values::Components(int bit)
{
    return const_cast<BoundValue*>(static_cast<const Layout_Values*>(this)->Components(bit));
}

void Layout_Values::CopyProperties(const Layout_Values& from)
{
    if (this == &from)
        return;
    // Copies the mask and every component, present or not, plus the picture and the vertex list.
    mask = from.mask;
    for (int bit = 0; bit < LayoutProperty_Count; ++bit)
        copyComponents(Components(bit), from.Components(bit), componentCounts[bit]);
    picture = from.picture;
    vertexList = from.vertexList;
}

void Layout_Values::InheritFrom(const Layout_Values& from)
{
    for (int bit = 0; bit < LayoutProperty_Count; ++bit) {
        // A missing per-item property is always taken, with from's numbers even when from lacks it
        // too; a layout-wide one is taken only when from has it.
        if (Has(bit) || (isLayoutWide(bit) && !from.Has(bit)))
            continue;
        copyComponents(Components(bit), from.Components(bit), componentCounts[bit]);
        Give(bit);
    }
}

void Layout_Values::Refresh(Layout& layout)
{
    for (int bit = 0; bit < LayoutProperty_Count; ++bit)
        refreshAll(Components(bit), componentCounts[bit], layout);
}

void Layout_Values::Interpolate(const Layout_Values& target, float x, uint32_t interpolation,
    const Layout_Values* next, const Layout_Values* afterNext)
{
    const bool spline = interpolation == LayoutInterpolation_Spline;
    const float eased = LayoutEase(interpolation, x);
    // Near the end of a track, the spline's later points fall back to the target, then to next.
    const Layout_Values& p2Source = next ? *next : target;
    const Layout_Values& p3Source = afterNext ? *afterNext : p2Source;
    for (int bit = 0; bit < LayoutProperty_Count; ++bit) {
        // Only properties the target has are moved, and they become present here.
        if (!target.Has(bit))
            continue;
        BoundValue* c = Components(bit);
        const BoundValue* n = target.Components(bit);
        const BoundValue* p2 = p2Source.Components(bit);
        const BoundValue* p3 = p3Source.Components(bit);
        for (int i = 0; i < componentCounts[bit]; ++i) {
            // The spline gets the raw x, while other kinds blend by the eased fraction. Clearing
            // the variable keeps a later Refresh from overwriting the result.
            c[i].value = spline ? LayoutSpline(c[i].value, n[i].value, p2[i].value, p3[i].value, x)
                                : c[i].value + (n[i].value - c[i].value) * eased;
            c[i].variable = 0;
        }
        Give(bit);
    }
}

void Layout_Values::ComputeWorldPosition(Layout& layout, uint32_t alignX, uint32_t alignY)
{
    refreshAll(position, 3, layout);
    refreshAll(offset, 3, layout);
    for (int i = 0; i < 3; ++i)
        world[i] = position[i].value + offset[i].value;
    const float* v = layout.viewport;
    // Alignment adds a viewport edge. With a viewport of 0, 0, 800, 600, centre adds 400 and right
    // adds 800; any other non-zero value adds the left edge.
    if (alignX != 0) {
        if (alignX == nameHash("right"))
            world[0] += v[2];
        else if (alignX == nameHash("center"))
            world[0] += v[0] + (v[2] - v[0]) * 0.5f;
        else
            world[0] += v[0];
    }
    if (alignY != 0) {
        if (alignY == nameHash("bottom"))
            world[1] += v[3];
        else if (alignY == nameHash("center"))
            world[1] += v[1] + (v[3] - v[1]) * 0.5f;
        else
            world[1] += v[1];
    }
}

int Layout_Values::ParseComponents(const char* text, BoundValue* out, int count)
{
    if (!text || !out)
        return 0;
    const char* at = text;
    int read = 0;
    // Reads up to count components separated by commas or semicolons, skipping leading spaces and
    // tabs. For example, "1, $speed; 3" with a count of 3 gives 1, a binding to speed, and 3.
    while (read < count && *at) {
        while (*at == ' ' || *at == '\t')
            ++at;
        const char* end = at;
        while (*end && !isSeparator(*end))
            ++end;
        // A $ binds the component to the hash of the name after it, and the component's number
        // stays as it was.
        if (*at == '$') {
            out[read].variable = nameHashOfRange(at + 1, static_cast<size_t>(end - at - 1));
        } else {
            out[read].value = LayoutTextToFloat(at);
            out[read].variable = 0;
        }
        ++read;
        if (!*end)
            break;
        at = end + 1;
    }
    // Returns how many components were read; components beyond that are untouched, and null text
    // or output reads none.
    return read;
}

} // namespace JX
