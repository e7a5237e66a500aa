/*
 * Implements a layout's objects, life cycle, per-frame update, variables and command routing. The
 * loader fills the item and animation arrays through CreateItem and CreateAnimation, and every
 * lookup is a linear scan by name hash. Update promotes a pending animation to current, filters
 * input, recomputes the viewport and advances the clock by speed times frame step, while Draw
 * hands the layout to a hook. Variable slots can move when a variable is created, so assignment
 * records cache slot pointers and all caches are dropped after a creation once any cache is
 * stored. Reload builds a fresh layout from the same file and carries state across by name.
 */
#include "layout/Layout.h"

#include "layout/LayoutHooks.h"
#include "layout/LayoutNumbers.h"
#include "render/RAL.h"

#include <new>
#include <utility>

namespace JX {

// Worked example: coords {0,0,480,320} in a 1024x768 window give W/w 2.13 < H/h 2.4, so the y
// branch runs with a = (320 - 768*480/1024)*0.5 = -20, and the viewport becomes {0,-20,480,340},
// which has the window's 4:3 shape.
void Layout::FitViewport(
    const float rect[4], bool wholeWindow, int fittedWidth, int fittedHeight, float out[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = rect[i];
    const float w = rect[2] - rect[0];
    const float h = rect[3] - rect[1];
    // Without whole-window mode, a known fitted size or a non-degenerate rectangle, the output
    // stays a plain copy; this also keeps the divisions below away from zero.
    if (!wholeWindow || fittedWidth <= 0 || fittedHeight <= 0 || w == 0.0f || h == 0.0f)
        return;
    const float W = static_cast<float>(fittedWidth);
    const float H = static_cast<float>(fittedHeight);
    // The axis on which the window is relatively longer is widened (a < 0), so
    // the whole coordinate rectangle stays visible.
    if (W / w < H / h) {
        const float a = (h - H * (w / W)) * 0.5f;
        out[1] = rect[1] + a;
        out[3] = rect[1] + h - a;
    } else {
        // The window is relatively wider here, so x is the axis widened symmetrically about the
        // rectangle.
        const float a = (w - h / H * W) * 0.5f;
        out[0] = rect[0] + a;
        out[2] = rect[0] + w - a;
    }
}

Layout::Layout(
    LayoutSoundManager* soundManager, LayoutMusicManager* musicManager, LayoutLeaderboards* leaderboardsStore)
    : sound(soundManager)
    , music(musicManager)
    , leaderboards(leaderboardsStore)
{
}

Layout::~Layout()
{
    // Each animation lets go of its text-edit item before the arrays holding items and animations
    // are cleared.
    for (Layout_Animation* animation : animations)
        animation->SetTextEditItem(nullptr);
    animations.clear();
    items.clear();
}

// ---- Objects ----

Layout_Item* Layout::CreateItem(uint32_t nameHash)
{
    // When the append fails, the new object is deleted, so a null return always means nothing was
    // added.
    Layout_Item* item = new (std::nothrow) Layout_Item(this, nameHash);
    if (item && !items.append(item)) {
        delete item;
        return nullptr;
    }
    return item;
}

Layout_Animation* Layout::CreateAnimation(uint32_t nameHash)
{
    Layout_Animation* animation = new (std::nothrow) Layout_Animation(this, nameHash);
    if (animation && !animations.append(animation)) {
        delete animation;
        return nullptr;
    }
    return animation;
}

Layout_Item* Layout::FindItem(uint32_t nameHash) const
{
    // With duplicate names, the first object created wins.
    for (Layout_Item* item : items)
        if (item->name == nameHash)
            return item;
    return nullptr;
}

Layout_Animation* Layout::FindAnimation(uint32_t nameHash) const
{
    for (Layout_Animation* animation : animations)
        if (animation->name == nameHash)
            return animation;
    return nullptr;
}

// Items, animations, coordinates and fade are kept; only the clock, animation choice, input flags,
// variables and caches are reset.
void Layout::Clear()
{
    time = 0.0f;
    current = nullptr;
    pending = nullptr;
    inputEnabled = true;
    inputSeenIdle = false;
    variables.Clear();
    ClearVariableCaches();
}

// ---- Life cycle ----

void Layout::PlayAnimation(uint32_t nameHash)
{
    Layout_Animation* animation = FindAnimation(nameHash);
    // An unknown name falls back to the first animation; with no animations the call does nothing.
    if (!animation && !animations.empty())
        animation = animations[0];
    if (!animation)
        return;
    // Asking for the animation already playing cancels any pending switch and does not restart it.
    if (animation == current) {
        pending = nullptr;
        return;
    }
    pending = animation;
    // The animation is reset now but becomes current only on the next Update.
    animation->Reset();
}

void Layout::Activate()
{
    // The activated flag makes this run once, so the Activate inside Restart only does work the
    // first time.
    if (activated)
        return;
    activated = true;
    holdingResources = true;
    for (Layout_Item* item : items) {
        item->TakeResources(true);
        // The base copy is what Restart later copies back into each item's current properties.
        item->base.CopyProperties(item->current);
    }
    for (Layout_Animation* animation : animations)
        animation->Activate();
}

void Layout::Release()
{
    // Release and Reactivate share holdingResources, so resources are dropped or retaken at most
    // once per transition.
    if (!holdingResources)
        return;
    holdingResources = false;
    for (Layout_Item* item : items)
        item->DropResources();
}

void Layout::Reactivate()
{
    if (holdingResources)
        return;
    holdingResources = true;
    for (Layout_Item* item : items)
        item->TakeResources(false);
}

void Layout::Restart()
{
    time = 0.0f;
    variables.ResetValues();
    for (Layout_Item* item : items)
        item->current.CopyProperties(item->base);
    for (Layout_Animation* animation : animations)
        animation->Reset();
    Activate();
}

bool Layout::Reload(Layout*& layout)
{
    const LayoutHooks& hooks = GetLayoutHooks();
    // Reload needs the file path recorded at load time and an installed load hook.
    if (!layout || layout->filePath.empty() || !hooks.load)
        return false;
    Layout* fresh = new (std::nothrow) Layout(layout->sound, layout->music, layout->leaderboards);
    if (!fresh)
        return false;
    if (!hooks.load(*fresh, layout->filePath.c_str(), false)) {
        delete fresh;
        return false;
    }
    // State is copied while the old layout still exists, since CopyStateInto reads from it.
    layout->CopyStateInto(*fresh);
    // A zero step with no input applies the carried animation once without moving the clock.
    if (fresh->current)
        fresh->Update(0.0f, nullptr);
    // Only the caller's pointer is replaced; any other pointer to the old layout is not updated.
    delete layout;
    layout = fresh;
    return true;
}

void Layout::CopyStateInto(Layout& fresh) const
{
    for (uint32_t i = 0; i < variables.Count(); ++i) {
        const Layout_Variable& from = variables.At(i);
        // Variables missing from the fresh file are created there; animations and animation items
        // missing from it are skipped.
        Layout_Variable* to = fresh.FindOrCreate(from.name);
        if (!to)
            continue;
        to->value = from.value;
        to->defaultValue = from.defaultValue;
        to->command = from.command;
    }
    // Creating variables may have moved slots, so every cached target in the fresh layout is
    // dropped.
    fresh.ClearVariableCaches();
    fresh.time = time;
    fresh.fade = fade;
    fresh.interpolationFraction = interpolationFraction;
    fresh.inputEnabled = inputEnabled;
    fresh.step = step;
    fresh.callbackText = callbackText;
    fresh.eventSink = eventSink;
    // The current and pending animations are remapped by name, becoming null when the fresh file
    // has no such animation.
    fresh.current = current ? fresh.FindAnimation(current->name) : nullptr;
    fresh.pending = pending ? fresh.FindAnimation(pending->name) : nullptr;
    for (const Layout_Animation* animation : animations) {
        Layout_Animation* to = fresh.FindAnimation(animation->name);
        if (!to)
            continue;
        to->lastTime = animation->lastTime;
        // The keyboard focus stays on the item of the same name (the texts changed, not the screen).
        if (animation->focusedItem)
            to->focusedItem = to->FindItem(animation->focusedItem->name);
        for (const Layout_AnimationItem* animationItem : animation->items) {
            Layout_AnimationItem* toItem = to->FindItem(animationItem->name);
            if (!toItem)
                continue;
            toItem->sections.CopyStateFrom(animationItem->sections);
            toItem->lastUpdateTime = animationItem->lastUpdateTime;
        }
    }
}

void Layout::CopyCoords(const Layout& other)
{
    for (int i = 0; i < 4; ++i) {
        coords[i] = other.coords[i];
        // The viewport is copied as well, so it is correct before the next Update recomputes it.
        viewport[i] = other.viewport[i];
    }
    fullWindow = other.fullWindow;
}

void Layout::RecomputeViewport()
{
    int width = 0;
    int height = 0;
    // A fitted size of zero leaves the viewport equal to coords, as FitViewport returns early in
    // that case.
    RAL::getFittedSize(width, height);
    FitViewport(coords, fullWindow, width, height, viewport);
}

void Layout::Update(float frameStep, Input* input)
{
    // A frozen layout keeps its clock and animation unchanged and takes no input.
    if (frozen)
        return;
    const float s = speed * frameStep;
    step = s;
    // Until the input hook reports idle once, input is withheld; this includes the idle frame
    // itself, so input already active when the layout starts is ignored.
    if (input && waitForIdleInput && !inputSeenIdle) {
        const LayoutHooks& hooks = GetLayoutHooks();
        if (hooks.isInputIdle && hooks.isInputIdle(*input))
            inputSeenIdle = true;
        input = nullptr;
    }
    if (!inputEnabled)
        input = nullptr;
    if (pending) {
        current = pending;
        pending = nullptr;
        // Switching animations can rewind the clock to the new animation's carryTime but never
        // advances it.
        if (current->carryTime < time)
            time = current->carryTime;
    }
    if (!current)
        return;
    // At the start of an animation, an editable focused item becomes the text-edit item.
    if (time <= 0.0f && current->focusedItem && current->focusedItem->editable > 0)
        current->SetTextEditItem(current->focusedItem);
    RecomputeViewport();
    // The animation sees the clock before this frame's step is added, so the first frame runs at
    // time 0.
    current->Update(time, s, input);
    time += s;
}

bool Layout::Draw()
{
    if (!current)
        return false;
    const LayoutHooks& hooks = GetLayoutHooks();
    if (hooks.draw)
        hooks.draw(*this);
    return true;
}

// ---- Variables ----

Layout_Variable* Layout::FindOrCreate(uint32_t hash)
{
    bool created = false;
    Layout_Variable* slot = variables.FindOrCreate(hash, created);
    // Caches are cleared only when one is stored, so creating variables costs nothing when no
    // assignment has cached a slot.
    if (created && cacheStored_)
        ClearVariableCaches();
    return slot;
}

Layout_Variable* Layout::AssignmentTarget(uint32_t hash, Layout_Variable* assignment)
{
    // A cached slot is reused without any lookup; it stays valid until ClearVariableCaches drops
    // it.
    if (assignment && assignment->cache)
        return assignment->cache;
    Layout_Variable* slot = FindOrCreate(hash);
    if (slot && assignment) {
        assignment->cache = slot;
        cacheStored_ = true;
    }
    return slot;
}

void Layout::ClearVariableCaches()
{
    cacheStored_ = false;
    variables.ClearCaches();
    for (Layout_Animation* animation : animations) {
        for (Layout_AnimationItem* animationItem : animation->items) {
            animationItem->events.ClearCaches();
            animationItem->sections.ClearCaches();
        }
    }
}

TString& Layout::GetVariable(uint32_t hash)
{
    Layout_Variable* slot = FindOrCreate(hash);
    // When the table refuses a new variable, a shared scratch text is returned, so callers always
    // get a reference.
    return slot ? slot->value : variables.Scratch();
}

bool Layout::HasVariable(uint32_t hash)
{
    // Unlike GetVariable, this lookup never creates the variable.
    return variables.Find(hash) != nullptr;
}

void Layout::SetVariableInt(uint32_t hash, int n)
{
    if (Layout_Variable* slot = FindOrCreate(hash))
        LayoutFormatInt(slot->value, n);
}

const TString& Layout::ResolveText(const TString& text)
{
    // A "$name" text looks the variable up through GetVariable, creating it when it is missing.
    return text[0] == '$' ? GetVariable(nameHash(text.c_str() + 1)) : text;
}

void Layout::ResolveInto(const char* text, TString& out)
{
    if (!text)
        out.clear();
    else if (text[0] == '$')
        out = GetVariable(nameHash(text + 1));
    else
        out = text;
}

bool Layout::Evaluate(uint32_t hash, const TString& text, int conditionType)
{
    const LayoutHooks& hooks = GetLayoutHooks();
    // Equal and NotEqual compare text, while Less and Greater compare numbers, so "10" against
    // "9.0" is not equal but is greater; an unknown condition type is false.
    switch (conditionType) {
    case LayoutCondition_Equal:
        return GetVariable(hash).equals(text);
    case LayoutCondition_NotEqual:
        return !GetVariable(hash).equals(text);
    case LayoutCondition_Less:
        return LayoutTextToFloat(GetVariable(hash)) < LayoutTextToFloat(text);
    case LayoutCondition_Greater:
        return LayoutTextToFloat(GetVariable(hash)) > LayoutTextToFloat(text);
    case LayoutCondition_Internet:
        // Without a reachability hook, Internet is false and NoInternet is true.
        return hooks.internetReachable && hooks.internetReachable();
    case LayoutCondition_NoInternet:
        return !(hooks.internetReachable && hooks.internetReachable());
    case LayoutCondition_OnlineScores:
        return leaderboards && leaderboards->IsRegistered();
    case LayoutCondition_NoOnlineScores:
        return !(leaderboards && leaderboards->IsRegistered());
    default:
        return false;
    }
}

// ---- Commands and callbacks ----

void Layout::SendCommand(const char* command, const char* objectName)
{
    // A null command is hashed as an empty name.
    SendCommand(nameHash(command ? command : ""), objectName);
}

Layout_Item* Layout::FindCommandTarget(const char* objectName)
{
    TString object;
    // The object name is resolved first, so "$var" targets the item named by that variable; layout
    // items are searched before the current animation's items.
    ResolveInto(objectName, object);
    const uint32_t objectHash = nameHash(object.c_str());
    Layout_Item* item = FindItem(objectHash);
    if (!item && current)
        if (const Layout_AnimationItem* animationItem = current->FindItem(objectHash))
            item = animationItem->item;
    return item;
}

void Layout::SendCommand(uint32_t command, const char* objectName)
{
    if (Layout_Item* item = FindCommandTarget(objectName))
        item->SendCommand(command);
}

void Layout::SetEffectStrength(const char* objectName, float fraction)
{
    if (Layout_Item* item = FindCommandTarget(objectName))
        item->SetEffectStrength(fraction);
}

void Layout::CallEventSink(Layout_Object* object, const TString& callback)
{
    if (!eventSink.isBound())
        return;
    TString resolved;
    ResolveInto(callback.c_str(), resolved);
    // The resolved text is kept in the member, so the sink's reference stays valid after this call
    // returns.
    callbackText = std::move(resolved);
    eventSink.invoke(object, callbackText);
}

} // namespace JX
