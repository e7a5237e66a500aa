/*
 * Manages a layout item's resources, its particle effect calls and its growable vertex and child
 * storage. TakeResources acquires resources by name hash from the resource registry and, when
 * asked, measures a picture into the current size and anchor. DropResources releases all four
 * handles. The vertex array is managed with malloc-style allocation, and current.vertexList points
 * into it.
 */
#include "layout/Layout_Item.h"

#include "data/Resources.h"
#include "layout/LayoutHooks.h"
#include "render/Font.h"
#include "render/Texture2D.h"

#include <new>

namespace JX {

namespace {

// The registry's object of that name when it is of the kind, else null.
RefCounting* acquireKind(uint32_t hash, int kind)
{
    // The entry's kind is checked before acquiring, so a name of another kind gives null without
    // calling acquire.
    Resources& registry = Resources::instance();
    const Resource* entry = registry.find(hash);
    return entry && entry->kind() == kind ? registry.acquire(hash) : nullptr;
}

} // namespace

Layout_Item::Layout_Item(Layout* owner, uint32_t nameHash)
    : Layout_Object(owner, nameHash)
{
}

Layout_Item::~Layout_Item()
{
    AllocPolicy_Malloc<Layout_Vertex, vertexBlock>::free(vertices);
}

void Layout_Item::TakeResources(bool measure)
{
    if (pictureName != 0) {
        texture = Resources::instance().acquire<Texture2D>(pictureName);
        // Without measuring, only the texture is taken.
        if (!measure)
            return;
        // A given size wins; otherwise the texture's width, height and depth fill it.
        if (texture && !current.Has(LayoutProperty_Size)) {
            current.size[0] = {static_cast<float>(texture->width()), 0};
            current.size[1] = {static_cast<float>(texture->height()), 0};
            current.size[2] = {static_cast<float>(texture->depth()), 0};
            current.Give(LayoutProperty_Size);
        }
        // The anchor goes to half the size, whether given or measured; for example, a 64 by 32
        // picture gets an anchor of 32, 16.
        if (flags & Flag_CenterAnchor)
            for (int i = 0; i < 3; ++i)
                current.anchor[i] = {current.size[i].value * 0.5f, 0};
    } else if (fontName != 0) {
        font = Resources::instance().acquire<Font>(fontName);
        if (font)
            font->setTextScale(1.0f);
    } else if (modelName != 0) {
        model = acquireKind(modelName, ResourceKind_Model);
    } else if (particlesName != 0) {
        particles = acquireKind(particlesName, ResourceKind_Particles);
    }
}

void Layout_Item::DropResources()
{
    texture.reset();
    font.reset();
    model.reset();
    particles.reset();
}

void Layout_Item::SendCommand(uint32_t command)
{
    const LayoutHooks& hooks = GetLayoutHooks();
    // Each particle call does nothing without an effect or without its hook.
    if (particles && hooks.particleCommand)
        hooks.particleCommand(*particles, command);
}

void Layout_Item::AdvanceEffect(float step)
{
    const LayoutHooks& hooks = GetLayoutHooks();
    if (particles && hooks.particleAdvance)
        hooks.particleAdvance(*particles, step);
}

void Layout_Item::SetEffectStrength(float fraction)
{
    const LayoutHooks& hooks = GetLayoutHooks();
    if (particles && hooks.particleStrength)
        hooks.particleStrength(*particles, fraction);
}

bool Layout_Item::AddVertex(const Layout_Vertex& vertex)
{
    using Alloc = AllocPolicy_Malloc<Layout_Vertex, vertexBlock>;
    // Capacity grows by vertexBlock, so the 13th vertex reallocates from 12 to 24. On failure, the
    // old array and count stay as they were.
    if (vertexCount == vertexCapacity) {
        Layout_Vertex* grown = Alloc::reallocate(vertices, vertexCapacity + vertexBlock);
        if (!grown)
            return false;
        vertices = grown;
        vertexCapacity += vertexBlock;
    }
    vertices[vertexCount++] = vertex;
    // current's vertex list is repointed after every append, since reallocating may move the
    // array.
    current.vertexList = {vertices, vertexCount};
    return true;
}

bool Layout_Item::AddChild(Layout_Item* child)
{
    // The child list is created on the first child and then kept, so the item counts as a group
    // from then on.
    if (!children) {
        children.reset(new (std::nothrow) Children);
        if (!children)
            return false;
    }
    // append's result is nonzero on success.
    return children->append(child) != 0;
}

} // namespace JX
