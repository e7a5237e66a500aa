// Layout_Values: the property record shared by layout items, animation items
// and key frames; every numeric property is made of bound values that may
// follow a layout variable. Held by value in its owner; user-interface thread only.
#pragma once

#include "core/TString.h"

#include <cstdint>

namespace JX {

class Layout;

// A number, or (variable != 0) the value of the layout variable with that name hash.
struct BoundValue {
    float value = 0.0f;
    uint32_t variable = 0;
};

// One free-form mesh vertex of an item; colour is R, G, B, A in 0..1.
struct Layout_Vertex {
    BoundValue position[3];
    BoundValue uv[2];
    BoundValue color[4];
};

// The item's vertices as drawn; points into the item's own vertex array.
struct Layout_VertexSpan {
    const Layout_Vertex* vertices = nullptr;
    uint32_t count = 0;
};

// Bit numbers of the property mask. Bits 13 to 16 act only while set: an item
// that gives them controls a layout-wide or process-wide value.
enum LayoutProperty : int {
    LayoutProperty_Anchor = 0,
    LayoutProperty_Position = 1,
    LayoutProperty_Offset = 2,
    LayoutProperty_Scale = 3,
    LayoutProperty_Size = 4,
    LayoutProperty_Uv = 5,
    LayoutProperty_Color = 6,
    LayoutProperty_Alpha = 7,
    LayoutProperty_Rotation = 8,
    LayoutProperty_Scissor = 9,
    LayoutProperty_SourceRect = 10,
    LayoutProperty_StartAngle = 11,
    LayoutProperty_EndAngle = 12,
    LayoutProperty_MasterVolume = 13,
    LayoutProperty_MusicVolume = 14,
    LayoutProperty_MasterAlpha = 15,
    LayoutProperty_CoordsRotation = 16,
    LayoutProperty_Count = 17,
    // Not a property: set on a section's blend snapshot once it holds values.
    LayoutProperty_BlendHoldsValues = 17,
};

struct Layout_Values {
    uint32_t mask = 0;
    BoundValue anchor[3];
    BoundValue position[3];
    BoundValue offset[3];
    BoundValue size[3];
    BoundValue uv[4] = {{0.0f, 0}, {0.0f, 0}, {1.0f, 0}, {1.0f, 0}};
    BoundValue color[4] = {{1.0f, 0}, {1.0f, 0}, {1.0f, 0}, {1.0f, 0}};
    BoundValue scale = {1.0f, 0};
    BoundValue alpha;
    BoundValue rotation;
    BoundValue startAngle;
    BoundValue endAngle = {360.0f, 0};
    BoundValue masterVolume = {1.0f, 0};
    BoundValue musicVolume = {1.0f, 0};
    BoundValue masterAlpha = {1.0f, 0};
    BoundValue coordsRotation;
    BoundValue scissor[4];
    BoundValue sourceRect[4] = {{-1.0f, 0}, {0.0f, 0}, {0.0f, 0}, {0.0f, 0}};
    // A picture name that may change per key or follow a variable ("$name").
    TString picture;
    Layout_VertexSpan vertexList;
    // Computed before drawing and hit testing: position + offset, aligned to the viewport.
    float world[3] = {0.0f, 0.0f, 0.0f};

    bool Has(int bit) const { return (mask >> bit) & 1u; }
    void Give(int bit) { mask |= 1u << bit; }

    // The components of a property (bit 0 to 16) and their number.
    static int ComponentCount(int bit);
    BoundValue* Components(int bit);
    const BoundValue* Components(int bit) const;

    // Every property, the mask, the picture text and the vertex list; the world position stays.
    void CopyProperties(const Layout_Values& from);
    // Copies each property this record does not give from the source and gives it.
    // The layout-wide properties (bits 13 to 16) are taken only when the source gives them.
    void InheritFrom(const Layout_Values& from);
    // Reads every bound value's variable into its number (creating missing variables).
    void Refresh(Layout& layout);
    // Moves each property given by target toward it by progress x along the easing
    // named by interpolation; "spline" runs through next and afterNext (either may be null).
    // The changed components become plain numbers.
    void Interpolate(const Layout_Values& target, float x, uint32_t interpolation, const Layout_Values* next,
        const Layout_Values* afterNext);
    // world := refreshed position + offset, plus the viewport edge or centre named by the alignments.
    void ComputeWorldPosition(Layout& layout, uint32_t alignX, uint32_t alignY);

    // Reads up to count components separated by "," or ";" (blanks before each
    // skipped): a number, or "$" + variable name. Components not present keep
    // their value. Answers the number read.
    static int ParseComponents(const char* text, BoundValue* out, int count);
};

} // namespace JX
