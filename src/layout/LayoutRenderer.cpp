/*
 * Draws the current animation of a layout once per call. Draw builds a renderer on the stack, and
 * DrawLayout fits the viewport, sets an orthographic projection with the optional screen rotation,
 * then DrawAnimation draws the items in drawOrder and draws the focus marker last, at the focused
 * item. Each item's values are refreshed, layout-wide values (volumes, master alpha, rotation) are
 * applied, and alpha is multiplied through groups. DrawKind then picks picture, text, model,
 * particles or solid by the resource the item holds. Two static vertex lists are reused across
 * draws, and models, free-form meshes and particles restore the render state after drawing.
 */
#include "layout/LayoutRenderer.h"

#include "appcore/FrameSchedule.h"
#include "core/KeepValue.h"
#include "core/NameHash.h"
#include "layout/Layout.h"
#include "layout/LayoutClockWipe.h"
#include "layout/LayoutHooks.h"
#include "layout/LayoutNumbers.h"
#include "layout/LayoutTextBlock.h"
#include "layout/LayoutTextEditing.h"
#include "render/Font.h"
#include "render/Model.h"
#include "render/ParticleEffect_Combi.h"
#include "render/Texture2D.h"
#include "render/VertexList.h"

#include <cmath>
#include <cstring>

namespace JX {

namespace {

// Turns the rotation property, in degrees, into the radians that Placement needs.
constexpr float degreesToRadians = 3.1415927f / 180.0f;
// Near and far planes of the orthographic projection; points with z outside -256..256 are clipped.
constexpr float projectionDepth = 256.0f;
// The camera of model items.
constexpr float modelFieldOfView = 60.0f;
// Near and far planes of the perspective camera used for model items.
constexpr float modelNear = 1.0f;
constexpr float modelFar = 1000.0f;
// Scissor edges beyond this much outside the viewport (in viewport units) clip nothing more.
constexpr float scissorReach = 1.0f;

// Blend modes are compared as name hashes against item.blendMode; any other hash gets
// straight-alpha normal blending in BlendFactors.
constexpr uint32_t blendNormal = nameHash("normal");
constexpr uint32_t blendAdditive = nameHash("additive");
constexpr uint32_t blendPremultipliedNormal = nameHash("premultiplied_normal");
constexpr uint32_t blendMultiply = nameHash("multiply");

// Room of the shared list for one quad or one clock wipe.
constexpr unsigned shapeVertices = 3 * (LayoutClockWipe::maxPoints - 2);

// One list shared by every quad and wipe, reserved once to shapeVertices and cleared on each call,
// so each caller must draw before the next one asks for it. A quad takes 6 vertices; a wipe fan of
// n points takes 3*(n-2).
VertexList_P2T2& shapeList()
{
    static VertexList_P2T2 list;
    if (list.capacity() < shapeVertices)
        list.reserve(shapeVertices);
    list.clear();
    return list;
}

// Grows to the largest free-form mesh seen and is cleared on each call.
VertexList_P2T2C4f& colouredList(unsigned vertices)
{
    static VertexList_P2T2C4f list;
    if (list.capacity() < vertices)
        list.reserve(vertices);
    list.clear();
    return list;
}

// A bound value read without writing it back (free-form vertices are shared by every draw).
float resolve(Layout& layout, const BoundValue& value)
{
    // A value bound to a variable reads that variable's text as a float (a non-numeric text gives
    // 0); otherwise the stored value is used.
    return value.variable ? LayoutTextToFloat(layout.GetVariable(value.variable)) : value.value;
}

// NaN becomes 0, and edges are kept within -1..2 viewport units; for example 3.5 becomes 2 and -4
// becomes -1.
float clampScissorEdge(float edge)
{
    if (std::isnan(edge))
        return 0.0f;
    return std::fmin(std::fmax(edge, -scissorReach), 1.0f + scissorReach);
}

// Places points given relative to an item's world position: rotated about it, then moved onto it.
class Placement {
public:
    // Cosine and sine are computed once per item, so placing each vertex costs only multiplies and
    // adds.
    Placement(const float world[3], float rotationDegrees)
        : x_(world[0])
        , y_(world[1])
        , cos_(std::cos(rotationDegrees * degreesToRadians))
        , sin_(std::sin(rotationDegrees * degreesToRadians))
    {
    }

    void place(float lx, float ly, float out[2]) const
    {
        // Rotates (lx, ly) about the origin, then adds the world position; at 90 degrees, local
        // (1, 0) lands at (x, y + 1).
        out[0] = x_ + lx * cos_ - ly * sin_;
        out[1] = y_ + lx * sin_ + ly * cos_;
    }

private:
    float x_;
    float y_;
    float cos_;
    float sin_;
};

// Adds a vertex at the local point (lx, ly) with texture coordinates u, v.
void addPlaced(VertexListBase& list, const Placement& placement, float lx, float ly, float u, float v)
{
    float p[2];
    placement.place(lx, ly, p);
    list.addVertex(p[0], p[1], 0.0f, u, v, 0.0f, 0.0f, 0.0f);
}

// Binds an item's picture for its quad, placed from rect with the texture coordinates uv.
void bindPicture(Texture2D& texture, const Placement& placement, const float rect[4], const float uv[4])
{
    // Gives the texture the quad's top-left corner, the corner along u (top-right) and the corner
    // along v (bottom-left), plus the uv extents; for example uv 0..0.5 across gives a u span of
    // 0.5.
    float origin[2];
    float alongU[2];
    float alongV[2];
    placement.place(rect[0], rect[1], origin);
    placement.place(rect[2], rect[1], alongU);
    placement.place(rect[0], rect[3], alongV);
    texture.bindForQuad(origin, alongU, alongV, uv[2] - uv[0], uv[3] - uv[1]);
}

} // namespace

void LayoutRenderer::Draw(Layout& layout)
{
    // The renderer holds only a reference to the layout, so a temporary is built for each draw.
    LayoutRenderer(layout).DrawLayout();
}

void LayoutRenderer::BlendFactors(
    uint32_t blendMode, bool premultiplied, RAL::BlendFactor& source, RAL::BlendFactor& destination)
{
    using RAL::BlendFactor;
    // Straight-alpha blending is the default. Normal blending with a premultiplied texture, or
    // premultiplied_normal, switches the source factor to One, because the colour already carries
    // the alpha.
    source = BlendFactor::SrcAlpha;
    destination = BlendFactor::OneMinusSrcAlpha;
    if ((blendMode == blendNormal && premultiplied) || blendMode == blendPremultipliedNormal) {
        source = BlendFactor::One;
    } else if (blendMode == blendAdditive) {
        destination = BlendFactor::One;
    } else if (blendMode == blendMultiply) {
        source = BlendFactor::DstColor;
        destination = BlendFactor::Zero;
    }
}

// Nothing is drawn without a current animation. The viewport is fitted anew on each draw from the
// render layer's fitted size, so size changes apply before the projection is built.
void LayoutRenderer::DrawLayout()
{
    Layout_Animation* animation = layout_.current;
    if (!animation)
        return;
    int fittedWidth = 0;
    int fittedHeight = 0;
    RAL::getFittedSize(fittedWidth, fittedHeight);
    Layout::FitViewport(layout_.coords, layout_.fullWindow, fittedWidth, fittedHeight, layout_.viewport);
    SetProjection();
    DrawAnimation(*animation);
}

void LayoutRenderer::SetProjection()
{
    const float* viewport = layout_.viewport;
    RAL::setMatrixMode(RAL::MatrixMode::Projection);
    RAL::loadIdentity();
    // Bottom and top are passed as viewport[3] and viewport[1], so layout y grows downward.
    RAL::ortho(viewport[0], viewport[2], viewport[3], viewport[1], -projectionDepth, projectionDepth);
    RAL::setMatrixMode(RAL::MatrixMode::ModelView);
    RAL::loadIdentity();
    // Translating to the centre, rotating about z, then translating back turns the screen about
    // rotationCentre; reordering these steps would rotate about the origin.
    if (layout_.screenRotation != 0.0f) {
        const float* centre = layout_.rotationCentre;
        RAL::translate(centre[0], centre[1], 0.0f);
        RAL::rotate(layout_.screenRotation, 0.0f, 0.0f, 1.0f, false);
        RAL::translate(-centre[0], -centre[1], 0.0f);
    }
    // Sets the two-dimensional state that every item kind expects; DrawModel calls this again to
    // undo its three-dimensional state.
    RAL::enable(RAL::Capability::Texture2D);
    RAL::enable(RAL::Capability::Blend);
    RAL::disable(RAL::Capability::CullFace);
    RAL::disable(RAL::Capability::DepthTest);
    RAL::disable(RAL::Capability::Lighting);
    RAL::setDepthMask(false);
}

void LayoutRenderer::DrawAnimation(Layout_Animation& animation)
{
    // Nothing is drawn until the animation's time reaches its start delay.
    if (animation.lastTime < animation.startDelay)
        return;
    // Indexed: event sinks called while drawing may touch the lists.
    for (size_t k = 0; k < animation.drawOrder.count(); ++k) {
        Layout_AnimationItem& animationItem = *animation.drawOrder[k];
        // An item whose focusMarker names itself is skipped here; a marker is drawn only below,
        // over the focused item.
        if (animationItem.name != animationItem.focusMarker)
            DrawAnimationItem(animationItem);
    }
    const Layout_AnimationItem* focused = animation.focusedItem;
    // The marker needs focus display on, a focused item that names a marker, and a full fade of
    // both the screen and the item.
    if (layout_.focusShown && focused && focused->focusMarker != 0 && FadedIn(*focused)) {
        if (Layout_AnimationItem* marker = animation.FindItem(focused->focusMarker)) {
            // The marker takes the focused item's world position, and because it is drawn last it
            // lies over every other item there.
            for (int i = 0; i < 3; ++i)
                marker->current.world[i] = focused->current.world[i];
            DrawAnimationItem(*marker);
        }
    }
    // Text editing is updated after all items have been drawn.
    LayoutTextEditing::Update(animation);
}

bool LayoutRenderer::FadedIn(const Layout_AnimationItem& animationItem) const
{
    // Top-level items count their parent alpha as 1.
    const float parentAlpha = animationItem.parent ? animationItem.parent->current.alpha.value : 1.0f;
    return layout_.fade >= 1.0f && animationItem.current.alpha.value * parentAlpha >= 1.0f;
}

void LayoutRenderer::DrawAnimationItem(Layout_AnimationItem& animationItem)
{
    // Animation items without a layout item draw nothing and call no event sink.
    if (!animationItem.item)
        return;
    // The sink runs before the values are copied, so changes it makes to this animation item's
    // current values show in this draw.
    if (!animationItem.callback.empty())
        layout_.CallEventSink(&animationItem, animationItem.callback);
    Layout_Item& item = *animationItem.item;
    // The layout item is drawn with this animation item's values and world position, which
    // overwrite its own.
    item.current.CopyProperties(animationItem.current);
    for (int i = 0; i < 3; ++i)
        item.current.world[i] = animationItem.current.world[i];
    DrawItem(item, &animationItem, nullptr);
}

void LayoutRenderer::DrawItem(Layout_Item& item, const Layout_AnimationItem* context, const Effect* parent)
{
    Layout_Values& values = item.current;
    // Values are refreshed first, so the layout-wide values applied next come from this frame.
    values.Refresh(layout_);
    ApplyLayoutWideValues(values);
    // A zero alpha returns before DrawGeometry, so neither the group's children nor the item's
    // callback sink run.
    if (values.alpha.value <= 0.0f)
        return;
    // A pending change asks the frame schedule for a frame at that time.
    if (context && context->changeDue > 0.0f)
        FrameSchedule::instance().changeIn(context->changeDue);
    // Group children are drawn without a context, so their share is 1.
    const float share = context ? context->DrawnShare() : 1.0f;
    if (item.IsGroup()) {
        // A group's alpha and scale multiply with those of enclosing groups; for example a 0.5
        // group inside a 0.5 group gives its children 0.25.
        const Effect group {values.alpha.value * share * (parent ? parent->alpha : 1.0f),
            values.scale.value * (parent ? parent->scale : 1.0f)};
        for (size_t k = 0; k < item.children->count(); ++k)
            DrawItem(*(*item.children)[k], nullptr, &group);
        return;
    }
    // Constructed with the unchanged alpha and scale before both are overwritten below.
    const KeepValue<float> keepAlpha(values.alpha.value);
    const KeepValue<float> keepScale(values.scale.value);
    // For example alpha 0.8, share 0.5, fade 1 and a group alpha of 0.5 give 0.2.
    float alpha = values.alpha.value * share * layout_.fade;
    if (parent) {
        alpha *= parent->alpha;
        values.scale.value *= parent->scale;
    } else if (context && context->parent) {
        alpha *= context->parent->current.alpha.value;
    }
    values.alpha.value = alpha;
    if (alpha <= 0.0f)
        return;
    // Opaque items at full alpha are drawn without blending; every other item turns blending back
    // on.
    if ((item.flags & Layout_Item::Flag_Opaque) && alpha >= 1.0f)
        RAL::disable(RAL::Capability::Blend);
    else
        RAL::enable(RAL::Capability::Blend);
    DrawKind(item, context);
}

void LayoutRenderer::ApplyLayoutWideValues(const Layout_Values& values)
{
    // The master volume goes to both managers; a music volume on the same item then replaces the
    // music's volume.
    if (values.Has(LayoutProperty_MasterVolume)) {
        if (layout_.sound)
            layout_.sound->SetVolume(values.masterVolume.value);
        if (layout_.music)
            layout_.music->SetVolume(values.masterVolume.value);
    }
    if (values.Has(LayoutProperty_MusicVolume) && layout_.music)
        layout_.music->SetVolume(values.musicVolume.value);
    // The master alpha becomes the layout fade, which items drawn after it use for their alpha and
    // for FadedIn.
    if (values.Has(LayoutProperty_MasterAlpha))
        layout_.fade = values.masterAlpha.value;
    if (values.Has(LayoutProperty_CoordsRotation))
        layout_.screenRotation = values.coordsRotation.value;
}

// A new picture name swaps the item's resources. With the same picture and no explicit size, the
// size takes the texture's pixel dimensions.
void LayoutRenderer::FollowPictureText(Layout_Item& item)
{
    Layout_Values& values = item.current;
    if (values.picture.empty())
        return;
    const TString& name = layout_.ResolveText(values.picture);
    if (name.empty())
        return;
    const uint32_t hash = nameHash(name.c_str());
    if (hash != item.pictureName) {
        // The hash is stored first, so the next frame compares against the new name.
        item.pictureName = hash;
        item.TakeResources(true);
    } else if (item.texture && !values.Has(LayoutProperty_Size)) {
        values.size[0] = {static_cast<float>(item.texture->width()), 0};
        values.size[1] = {static_cast<float>(item.texture->height()), 0};
        values.size[2] = {static_cast<float>(item.texture->depth()), 0};
    }
}

// The first resource held decides the kind, in this order: texture, font, model, particles, then
// the solid flag. An item with none of these goes to TakeResources(false).
void LayoutRenderer::DrawKind(Layout_Item& item, const Layout_AnimationItem* context)
{
    FollowPictureText(item);
    RAL::BlendFactor source;
    RAL::BlendFactor destination;
    if (item.texture) {
        const bool premultiplied = item.texture->isPremultiplied();
        BlendFactors(item.blendMode, premultiplied, source, destination);
        RAL::setBlendFunc(source, destination);
        DrawGeometry(item, context, Kind::Picture, premultiplied);
    } else if (item.font) {
        const bool premultiplied = item.font->isPremultiplied();
        RAL::bindTexture(item.font->atlasTexture());
        // Text always blends as normal, whatever the item's blend mode.
        BlendFactors(blendNormal, premultiplied, source, destination);
        RAL::setBlendFunc(source, destination);
        DrawGeometry(item, context, Kind::Text, premultiplied);
    } else if (item.model) {
        BlendFactors(item.blendMode, false, source, destination);
        RAL::setBlendFunc(source, destination);
        DrawGeometry(item, context, Kind::Model, false);
    } else if (item.particles) {
        // Particles set no blend function here.
        DrawGeometry(item, context, Kind::Particles, false);
    } else if (item.flags & Layout_Item::Flag_Solid) {
        BlendFactors(item.blendMode, false, source, destination);
        RAL::setBlendFunc(source, destination);
        DrawGeometry(item, context, Kind::Solid, false);
    } else {
        item.TakeResources(false);
    }
}

void LayoutRenderer::DrawGeometry(
    Layout_Item& item, const Layout_AnimationItem* context, Kind kind, bool premultiplied)
{
    const Layout_Values& values = item.current;
    // The drawn alpha is the item's alpha times its colour alpha. For premultiplied textures the
    // rgb is scaled by it; for example (1, 0.5, 0) at a = 0.5 becomes (0.5, 0.25, 0).
    const float a = values.alpha.value * values.color[3].value;
    if (a > 0.0f) {
        float colour[4] = {values.color[0].value, values.color[1].value, values.color[2].value, a};
        if (premultiplied)
            for (int i = 0; i < 3; ++i)
                colour[i] *= a;
        // The scissor is set for each item and turned off after it, so it never clips the next
        // item.
        SetScissor(item);
        switch (kind) {
        case Kind::Picture:
            DrawPicture(item, colour);
            break;
        case Kind::Text:
            LayoutTextBlock(layout_, item, IsEditing(context)).Draw(colour);
            break;
        case Kind::Model:
            DrawModel(item);
            break;
        case Kind::Particles:
            DrawParticles(item, a);
            break;
        case Kind::Solid:
            // Texturing is turned off so the colour fills the rectangle, then turned back on for
            // later items.
            RAL::disable(RAL::Capability::Texture2D);
            DrawPicture(item, colour);
            RAL::enable(RAL::Capability::Texture2D);
            break;
        }
        RAL::disable(RAL::Capability::ScissorTest);
    }
    // The item's sink runs after drawing, even when its colour alpha left nothing to draw.
    if (!item.callback.empty())
        layout_.CallEventSink(&item, item.callback);
}

void LayoutRenderer::SetScissor(const Layout_Item& item)
{
    const Layout_Values& values = item.current;
    float x = values.scissor[0].value;
    float y = values.scissor[1].value;
    const float w = values.scissor[2].value;
    const float h = values.scissor[3].value;
    // The scissor is skipped only when neither width nor height is positive; a negative side
    // counts as 0 below.
    if (!(w > 0.0f || h > 0.0f))
        return;
    if (item.flags & Layout_Item::Flag_LocalScissor) {
        x += values.world[0];
        y += values.world[1];
    }
    if (item.flags & Layout_Item::Flag_AnchorScissor) {
        x -= values.anchor[0].value;
        y -= values.anchor[1].value;
    }
    const float* viewport = layout_.viewport;
    const float viewportWidth = viewport[2] - viewport[0];
    const float viewportHeight = viewport[3] - viewport[1];
    // A zero-sized viewport would divide by zero, so such an item is left unclipped.
    if (viewportWidth == 0.0f || viewportHeight == 0.0f)
        return;
    // Edges become fractions of the viewport; for example a viewport 0..800 wide with x 200 and w
    // 400 gives left 0.25 and right 0.75.
    const float left = clampScissorEdge((x - viewport[0]) / viewportWidth);
    const float top = clampScissorEdge((y - viewport[1]) / viewportHeight);
    const float right = clampScissorEdge(left + std::fmax(w, 0.0f) / viewportWidth);
    const float bottom = clampScissorEdge(top + std::fmax(h, 0.0f) / viewportHeight);
    RAL::setScissorRect(left, top, std::fmax(right - left, 0.0f), std::fmax(bottom - top, 0.0f));
    RAL::enable(RAL::Capability::ScissorTest);
}

// The rectangle runs from -s*anchor to -s*(anchor - size) about the world position; for example
// anchor (50, 50), size (100, 100) and scale 2 give (-100, -100, 100, 100).
void LayoutRenderer::DrawPicture(const Layout_Item& item, const float colour[4])
{
    const Layout_Values& values = item.current;
    const float s = values.scale.value;
    float anchor[2] = {values.anchor[0].value, values.anchor[1].value};
    float size[2] = {values.size[0].value, values.size[1].value};
    float uv[4] = {values.uv[0].value, values.uv[1].value, values.uv[2].value, values.uv[3].value};
    const BoundValue* source = values.sourceRect;
    // A first source value of 0 or more switches the source rectangle on. Its pixel corners become
    // uv; for example size 256 by 256 and source (0, 0, 64, 128) give uv (0, 0, 0.25, 0.5). The
    // anchor then moves by the source origin, and the size becomes the source extent.
    if (source[0].value >= 0.0f) {
        // A source rectangle picks pixels of the picture: without a size there is nothing to pick from.
        for (int i = 0; i < 4; ++i)
            uv[i] = size[i % 2] > 0.0f ? source[i].value / size[i % 2] : 0.0f;
        anchor[0] -= source[0].value;
        anchor[1] -= source[1].value;
        size[0] = source[2].value - source[0].value;
        size[1] = source[3].value - source[1].value;
    }
    const float rect[4]
        = {-s * anchor[0], -s * anchor[1], -s * anchor[0] + s * size[0], -s * anchor[1] + s * size[1]};
    RAL::setColor(colour);
    // A free-form mesh replaces the quad and the wipe and does not use rect or uv.
    if (values.vertexList.count > 0) {
        // Free-form texture coordinates: the loaded filter, whatever the size.
        if (item.texture)
            item.texture->bind();
        DrawFreeForm(item, colour, anchor, s);
        return;
    }
    const Placement placement(values.world, values.rotation.value);
    if (item.texture)
        bindPicture(*item.texture, placement, rect, uv);
    if (LayoutClockWipe::Applies(values.endAngle.value)) {
        DrawWipe(item, rect, uv);
        return;
    }
    VertexList_P2T2& list = shapeList();
    // Two triangles: top-left, bottom-left, top-right, then top-right, bottom-left, bottom-right.
    addPlaced(list, placement, rect[0], rect[1], uv[0], uv[1]);
    addPlaced(list, placement, rect[0], rect[3], uv[0], uv[3]);
    addPlaced(list, placement, rect[2], rect[1], uv[2], uv[1]);
    addPlaced(list, placement, rect[2], rect[1], uv[2], uv[1]);
    addPlaced(list, placement, rect[0], rect[3], uv[0], uv[3]);
    addPlaced(list, placement, rect[2], rect[3], uv[2], uv[3]);
    list.bind();
    list.draw();
}

void LayoutRenderer::DrawWipe(const Layout_Item& item, const float rect[4], const float uv[4])
{
    const Layout_Values& values = item.current;
    float fan[LayoutClockWipe::maxPoints][2];
    const int points = LayoutClockWipe::Fan(values.startAngle.value, values.endAngle.value, fan);
    // Fewer than three fan points enclose no area, so nothing is drawn.
    if (points < 3)
        return;
    const Placement placement(values.world, values.rotation.value);
    VertexList_P2T2& list = shapeList();
    // Each fan point is a fraction of the rectangle's width and height, and both position and uv
    // are interpolated; for example (0.5, 0.5) is the centre with uv midway.
    auto add = [&](const float f[2]) {
        addPlaced(list, placement, rect[0] + (rect[2] - rect[0]) * f[0], rect[1] + (rect[3] - rect[1]) * f[1],
            uv[0] + (uv[2] - uv[0]) * f[0], uv[1] + (uv[3] - uv[1]) * f[1]);
    };
    // Triangles fan out from point 0: n points give n-2 triangles.
    for (int i = 1; i + 1 < points; ++i) {
        add(fan[0]);
        add(fan[i]);
        add(fan[i + 1]);
    }
    list.bind();
    list.draw();
}

void LayoutRenderer::DrawFreeForm(
    const Layout_Item& item, const float colour[4], const float anchor[2], float scale)
{
    const Layout_Values& values = item.current;
    const Layout_VertexSpan& span = values.vertexList;
    const Placement placement(values.world, values.rotation.value);
    using List = VertexList_P2T2C4f;
    List& list = colouredList(span.count);
    for (uint32_t i = 0; i < span.count; ++i) {
        const Layout_Vertex& vertex = span.vertices[i];
        const unsigned before = list.count();
        // Vertex positions are taken relative to the anchor and scaled, as the quad's rectangle
        // is, then rotated and moved by the placement.
        addPlaced(list, placement, scale * (resolve(layout_, vertex.position[0]) - anchor[0]),
            scale * (resolve(layout_, vertex.position[1]) - anchor[1]), resolve(layout_, vertex.uv[0]),
            resolve(layout_, vertex.uv[1]));
        // When a vertex is not added, the rest of the mesh is dropped, because the colour write
        // below would land past the list's last vertex.
        if (list.count() == before)
            break;
        float vertexColour[4];
        for (int k = 0; k < 4; ++k)
            vertexColour[k] = resolve(layout_, vertex.color[k]) * colour[k];
        // The vertex colour times the item colour is written straight into that vertex's colour
        // slot.
        std::memcpy(list.data() + static_cast<size_t>(before) * List::stride + List::colourOffset,
            vertexColour, sizeof vertexColour);
    }
    // Colours run smoothly between the vertices; the layer's default shading is flat.
    RAL::setShadingMode(RAL::ShadingMode::Smooth);
    list.bind();
    list.draw();
    RAL::setShadingMode(RAL::ShadingMode::Flat);
    // The colour array leaves OpenGL's current colour undefined, which the state cache cannot know.
    RAL::resetState();
}

void LayoutRenderer::DrawModel(const Layout_Item& item)
{
    // Only Model objects are drawn; any other object held in item.model draws nothing.
    const Model* model = dynamic_cast<const Model*>(item.model.get());
    if (!model)
        return;
    const Layout_Values& values = item.current;
    const float* viewport = layout_.viewport;
    RAL::setMatrixMode(RAL::MatrixMode::Projection);
    RAL::loadIdentity();
    RAL::perspective(viewport[2] - viewport[0], viewport[3] - viewport[1], modelFieldOfView, modelNear, modelFar, -1.0f);
    RAL::setMatrixMode(RAL::MatrixMode::ModelView);
    RAL::enable(RAL::Capability::Lighting);
    RAL::enable(RAL::Capability::Light0);
    RAL::enable(RAL::Capability::DepthTest);
    RAL::enable(RAL::Capability::CullFace);
    RAL::setDepthMask(true);
    RAL::setShadingMode(RAL::ShadingMode::Smooth);
    // Pushing and popping keeps the screen's modelview matrix, including the screen rotation, for
    // the items drawn after.
    RAL::pushMatrix();
    RAL::translate(values.world[0], values.world[1], values.world[2]);
    // Models turn about their upright axis and scale evenly; both are neutral by default.
    RAL::rotate(values.rotation.value, 0.0f, 1.0f, 0.0f, false);
    RAL::scale(values.scale.value, values.scale.value, values.scale.value);
    model->draw();
    RAL::popMatrix();
    RAL::disable(RAL::Capability::Lighting);
    RAL::disable(RAL::Capability::Light0);
    RAL::setShadingMode(RAL::ShadingMode::Flat);
    // Restores the orthographic projection, the modelview matrix and the two-dimensional state: no
    // depth test, no culling, no depth writes.
    SetProjection();
}

void LayoutRenderer::DrawParticles(const Layout_Item& item, float alpha)
{
    ParticleEffect_Combi* effect = dynamic_cast<ParticleEffect_Combi*>(item.particles.get());
    const LayoutHooks& hooks = GetLayoutHooks();
    // When the particlesShown hook is installed and answers false, every particle effect is
    // hidden.
    if (!effect || (hooks.particlesShown && !hooks.particlesShown()))
        return;
    const float* world = item.current.world;
    effect->setAlpha(alpha);
    effect->setPosition(world[0], world[1], world[2]);
    effect->draw();
    // Culling, the depth test and depth writes are turned off again after the effect has drawn.
    RAL::disable(RAL::Capability::CullFace);
    RAL::disable(RAL::Capability::DepthTest);
    RAL::setDepthMask(false);
    // The colour array leaves OpenGL's current colour undefined, which the state cache cannot know.
    RAL::resetState();
}

bool LayoutRenderer::IsEditing(const Layout_AnimationItem* context) const
{
    // An item counts as editing only as the current animation's textEditItem; group children,
    // which have no context, never do.
    return context && layout_.current && layout_.current->textEditItem == context;
}

} // namespace JX
