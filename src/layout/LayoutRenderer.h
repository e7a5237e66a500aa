// LayoutRenderer: draws a layout's current animation through the render
// layer: the projection of the layout's viewport, then each animation item in
// drawing order (pictures, solid rectangles, texts, free-form meshes, clock
// wipes, models, particle effects, groups), the focus marker and the text
// field being edited. A stack object per draw; user-interface thread only.
#pragma once

#include "render/RAL.h"

#include <cstdint>

namespace JX {

class Layout;
class Layout_Animation;
class Layout_AnimationItem;
class Layout_Item;
struct Layout_Values;

class LayoutRenderer {
public:
    // The draw hook of the layout runtime.
    static void Draw(Layout& layout);
    // The blend function of a blend mode (name hash) for a premultiplied or straight texture.
    static void BlendFactors(
        uint32_t blendMode, bool premultiplied, RAL::BlendFactor& source, RAL::BlendFactor& destination);

    explicit LayoutRenderer(Layout& layout)
        : layout_(layout)
    {
    }

    void DrawLayout();

private:
    // Alpha and scale an item is drawn with: its own times those of the group it is in.
    struct Effect {
        float alpha;
        float scale;
    };
    enum class Kind { Picture, Text, Model, Particles, Solid };

    void SetProjection();
    void DrawAnimation(Layout_Animation& animation);
    void DrawAnimationItem(Layout_AnimationItem& animationItem);
    // The screen and the item have faded in fully: only then does the focus glow show on it.
    bool FadedIn(const Layout_AnimationItem& animationItem) const;
    void DrawItem(Layout_Item& item, const Layout_AnimationItem* context, const Effect* parent);
    void ApplyLayoutWideValues(const Layout_Values& values);
    // A picture text (that may follow a variable) changes the item's picture.
    void FollowPictureText(Layout_Item& item);
    void DrawKind(Layout_Item& item, const Layout_AnimationItem* context);
    void DrawGeometry(Layout_Item& item, const Layout_AnimationItem* context, Kind kind, bool premultiplied);
    void SetScissor(const Layout_Item& item);
    // The item's rectangle (or wipe, or free-form mesh) with its picture bound, or untextured without one.
    void DrawPicture(const Layout_Item& item, const float colour[4]);
    void DrawFreeForm(const Layout_Item& item, const float colour[4], const float anchor[2], float scale);
    void DrawWipe(const Layout_Item& item, const float rect[4], const float uv[4]);
    // A model in perspective at the item's position, lit; the two-dimensional state is restored after.
    void DrawModel(const Layout_Item& item);
    void DrawParticles(const Layout_Item& item, float alpha);
    bool IsEditing(const Layout_AnimationItem* context) const;

    Layout& layout_;
};

} // namespace JX
