// Layout_Item: one visual object of a layout (picture, text, model, particle
// effect, group or free-form mesh) with its resources and property records.
// Owned by the layout's flat item list (a group's child list does not own);
// user-interface thread only.
#pragma once

#include "core/Array.h"
#include "core/NameHash.h"
#include "core/RefCounting.h"
#include "core/SmartPointer.h"
#include "core/TString.h"
#include "layout/Layout_Object.h"
#include "layout/Layout_Values.h"

#include <cstdint>
#include <memory>

namespace JX {

class Font;
class Texture2D;

class Layout_Item : public Layout_Object {
public:
    enum Flags : uint32_t {
        Flag_Opaque = 0x01,
        Flag_CenterAnchor = 0x02,
        Flag_FixedTextSize = 0x04,
        Flag_AnchorScissor = 0x08,
        Flag_LocalScissor = 0x10,
        // A text wider than the size's width is drawn smaller, on one line, to fit it.
        Flag_FitWidth = 0x20,
        // With nothing else to draw, the rectangle of the size is filled with the colour,
        // sampling no texture (dark covers over the whole screen cost the least that way).
        Flag_Solid = 0x40,
    };
    using Children = Array<Layout_Item*, DeletePolicy_NoDelete>;
    // Free-form vertices grow in blocks of this many.
    static constexpr uint32_t vertexBlock = 12;

    Layout_Item(Layout* owner, uint32_t nameHash);
    ~Layout_Item() override;

    // Takes the resources named by the first non-zero of picture, font, model and
    // particles name. With measure set, a picture without a given size takes the
    // image's size, and center_anchor puts the anchor at half the size.
    void TakeResources(bool measure);
    void DropResources();
    // An item command ("!enable", "!disable", "!spawn", "!reset") for the particle effect, if any.
    void SendCommand(uint32_t command);
    void AdvanceEffect(float step);
    // Caps the particle effect, if any, at a share of its capacity.
    void SetEffectStrength(float fraction);

    // Appends a copy of the vertex; false when memory ran out.
    bool AddVertex(const Layout_Vertex& vertex);
    // Makes this item a group (on the first child) and appends the child; false when memory ran out.
    bool AddChild(Layout_Item* child);
    bool IsGroup() const { return children != nullptr; }

    SmartPointer<Texture2D> texture;
    SmartPointer<Font> font;
    // A Model and a ParticleEffect_Combi from the resource registry.
    SmartPointer<RefCounting> model;
    SmartPointer<RefCounting> particles;
    uint32_t pictureName = 0;
    uint32_t fontName = 0;
    uint32_t modelName = 0;
    uint32_t particlesName = 0;
    uint32_t blendMode = nameHash("normal");
    // Fixed advance for the font; -1 = proportional.
    float charWidth = -1.0f;
    uint32_t flags = 0;
    // Localised text; "$name" shows a variable.
    TString text;
    float textOffset[3] = {0.0f, 0.0f, 0.0f};
    TString url;
    Layout_Values current;
    Layout_Values base;
    float measuredTextSize[2] = {0.0f, 0.0f};
    // Handed to the event sink after each draw of the item.
    TString callback;
    Layout_Vertex* vertices = nullptr;
    uint32_t vertexCount = 0;
    uint32_t vertexCapacity = 0;
    uint32_t positionAlignX = 0;
    uint32_t positionAlignY = 0;
    uint32_t textAlignX = 0;
    uint32_t textAlignY = 0;
    // Added to x0, y0, x1, y1 of the hit rectangle.
    float hitAreaOffset[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Set for groups, with the first child.
    std::unique_ptr<Children> children;
};

} // namespace JX
