/*
 * Runs an animation item's conditional track: a list of sections picks one section per frame by
 * condition, and that section eases the owner's current values from key to key. Choose scans the
 * sections, handles a switch (blend, rewind or time sync) and calls Update. Update first lets
 * nested sections take over, then turns animation time into section time and repeats Evaluate
 * until no key time offset moves the clock. Evaluate finds the key at that time, runs its
 * assignments, waits, blends or fires its one-time actions, then interpolates toward the next key
 * and fires the inside and outside events. Prepare must run before updates, because it sets each
 * key's start and end and fills the values that keys lack.
 */
#include "layout/Layout_If.h"

#include "appcore/FrameSchedule.h"
#include "core/NameHash.h"
#include "layout/Layout.h"
#include "layout/LayoutEasing.h"
#include "layout/Layout_AnimationItem.h"

#include <cmath>
#include <new>

namespace JX {

namespace {

// Spans of key times at or below this are treated as zero.
constexpr float minimumSpan = 0.000001f;

// True when any of the three position numbers differ; the bound variables are not compared.
bool positionDiffers(const Layout_Values& a, const Layout_Values& b)
{
    for (int i = 0; i < 3; ++i)
        if (a.position[i].value != b.position[i].value)
            return true;
    return false;
}

// Two keys that draw alike: the same properties, numbers, variables, picture and vertices.
bool sameLook(const Layout_Values& a, const Layout_Values& b)
{
    // Vertex lists are compared by pointer and count, not by contents.
    if (a.mask != b.mask || a.picture != b.picture || a.vertexList.vertices != b.vertexList.vertices
        || a.vertexList.count != b.vertexList.count)
        return false;
    for (int bit = 0; bit < LayoutProperty_Count; ++bit) {
        const BoundValue* x = a.Components(bit);
        const BoundValue* y = b.Components(bit);
        for (int i = 0; i < Layout_Values::ComponentCount(bit); ++i)
            if (x[i].value != y[i].value || x[i].variable != y[i].variable)
                return false;
    }
    return true;
}

// Gives `to` each property it lacks that both neighbours give, on the straight line between them.
void fillFromNeighbours(Layout_Key& to, const Layout_Key& before, const Layout_Key& after)
{
    const float span = after.start - before.start;
    // Fraction of the way from before to after. For example, starts of 0, 1 and 3 give 1/3, so an
    // x of 0 before and 30 after gives 10. A near-zero span takes after's value.
    const float f = span <= minimumSpan ? 1.0f : (to.start - before.start) / span;
    for (int bit = 0; bit < LayoutProperty_Count; ++bit) {
        // Only properties that both neighbours have are filled, and a property already present is
        // kept, so the first later key that supplies it wins.
        if (to.values.Has(bit) || !before.values.Has(bit) || !after.values.Has(bit))
            continue;
        BoundValue* out = to.values.Components(bit);
        const BoundValue* a = before.values.Components(bit);
        const BoundValue* b = after.values.Components(bit);
        // Filled components are plain numbers with no variable binding.
        for (int i = 0; i < Layout_Values::ComponentCount(bit); ++i)
            out[i] = {a[i].value + (b[i].value - a[i].value) * f, 0};
        to.values.Give(bit);
    }
}

} // namespace

// ---- Layout_If_Sections ----

Layout_If* Layout_If_Sections::CreateSection(int type, const char* id, const char* value, Layout_If* parent)
{
    Layout_If* section = new (std::nothrow) Layout_If(owner, parent);
    if (!section)
        return nullptr;
    section->conditionType = type;
    // Only the four variable comparisons hash the id. An empty or null id leaves the variable at
    // 0, which makes the section unconditional. Every other type uses onlineCondition, so it
    // counts as conditional.
    if (type >= LayoutCondition_Equal && type <= LayoutCondition_Greater)
        section->conditionVariable = id && *id ? nameHash(id) : 0;
    else
        section->conditionVariable = Layout_If::onlineCondition;
    section->conditionText = value ? value : "";
    if (owner) {
        section->events.CopyFrom(owner->events);
        for (int i = 0; i < LayoutEvent_Count; ++i)
            section->sounds[i] = owner->sounds[i];
    }
    // A section that fails to append is freed here, since the list owns only what it holds.
    if (!sections.append(section)) {
        delete section;
        return nullptr;
    }
    return section;
}

bool Layout_If_Sections::Choose(float t, float step)
{
    Layout_If* chosen = nullptr;
    // An unconditional section is kept as a fallback and the scan goes on. So the first
    // conditional section whose condition holds wins; otherwise the last unconditional one runs.
    for (Layout_If* section : sections) {
        if (!section->IsConditional()) {
            chosen = section;
        } else if (section->ConditionHolds()) {
            chosen = section;
            break;
        }
    }
    if (chosen && chosen != current) {
        // The switch blend starts only when another section was running; the first choice shows
        // the new section directly.
        if (current)
            chosen->StartSwitchBlend();
        // A rewinding section is prepared again and restarts at section time 0. A time-synced one
        // instead sets its start from the owner's last update time.
        if (chosen->rewind) {
            chosen->Prepare();
            chosen->startTime = t;
        } else if (chosen->timeSync) {
            chosen->startTime = -(owner ? owner->lastUpdateTime : 0.0f);
        }
    }
    // With no section chosen, current becomes null and the owner is left untouched.
    current = chosen;
    if (!current)
        return false;
    current->Update(t, step);
    return true;
}

void Layout_If_Sections::Prepare()
{
    for (Layout_If* section : sections)
        section->Prepare();
}

void Layout_If_Sections::Reset()
{
    current = nullptr;
    for (Layout_If* section : sections)
        section->Reset();
}

void Layout_If_Sections::CopyStateFrom(const Layout_If_Sections& other)
{
    // Sections are paired by index up to the shorter list. The chosen section and the current key
    // are mapped by position onto this list's own objects.
    current = nullptr;
    for (size_t i = 0; i < sections.count() && i < other.sections.count(); ++i) {
        Layout_If& to = *sections[i];
        const Layout_If& from = *other.sections[i];
        to.startTime = from.startTime;
        to.blendRemaining = from.blendRemaining;
        to.blendTotal = from.blendTotal;
        to.blendSnapshot.values.CopyProperties(from.blendSnapshot.values);
        to.currentKey = nullptr;
        // Finds the other section's current key by pointer identity and takes this section's key
        // at the same index; the result is null when there is none.
        for (size_t k = 0; k < to.keys.count() && k < from.keys.count(); ++k)
            if (from.keys[k] == from.currentKey)
                to.currentKey = to.keys[k];
        if (other.current == &from)
            current = &to;
        to.nested.CopyStateFrom(from.nested);
    }
}

void Layout_If_Sections::ClearCaches()
{
    for (Layout_If* section : sections)
        section->ClearCaches();
}

// ---- Layout_If ----

Layout_If::Layout_If(Layout_AnimationItem* owningItem, Layout_If* parentSection)
    : owner(owningItem)
    , nested(owningItem)
    , parent(parentSection)
{
}

Layout_Key* Layout_If::CreateKey(float keyTime, uint32_t keyInterpolation)
{
    Layout_Key* key = new (std::nothrow) Layout_Key;
    if (!key)
        return nullptr;
    key->time = keyTime;
    key->interpolation = keyInterpolation;
    if (!keys.append(key)) {
        delete key;
        return nullptr;
    }
    return key;
}

bool Layout_If::ConditionHolds() const
{
    // False without an owner; otherwise the layout compares the variable or online state with the
    // text, using the condition type.
    return owner && owner->layout->Evaluate(conditionVariable, conditionText, conditionType);
}

void Layout_If::Prepare()
{
    if (!owner)
        return;
    if (owner->item)
        owner->current.CopyProperties(owner->item->current);
    // Key 0 inherits the owner's values first. Gaps are then filled by interpolation before the
    // later keys inherit from their predecessors, because inheriting first would mark the gaps
    // present and fillFromNeighbours would skip them.
    if (!keys.empty()) {
        keys[0]->values.InheritFrom(owner->current);
        PrepareKeys();
        FillGaps();
        for (size_t k = 1; k < keys.count(); ++k)
            keys[k]->values.InheritFrom(keys[k - 1]->values);
        // True when any later key differs from key 0 by sameLook.
        loopMoves = false;
        for (size_t k = 1; k < keys.count() && !loopMoves; ++k)
            loopMoves = !sameLook(keys[k]->values, keys[0]->values);
    }
    Layout& layout = *owner->layout;
    // A zero entry is an empty event sound slot.
    if (layout.sound)
        for (uint32_t sound : sounds)
            if (sound != 0)
                layout.sound->RegisterSound(sound);
    nested.Prepare();
}

void Layout_If::PrepareKeys()
{
    Layout& layout = *owner->layout;
    const size_t n = keys.count();
    for (size_t k = 0; k < n; ++k) {
        Layout_Key& key = *keys[k];
        // A key starts where the previous one ends and ends after the next key's time. For
        // example, times of 0.5, 1 and 2 give starts of 0.5, 1.5 and 3.5; the last key ends where
        // it starts.
        key.start = k == 0 ? key.time : keys[k - 1]->end;
        key.end = k + 1 < n ? key.start + keys[k + 1]->time : key.start;
        // The loop period comes from the last key that has a negative offset.
        if (key.timeOffset < 0.0f)
            loopSeconds = -key.timeOffset;
        if (key.sound != 0 && layout.sound)
            layout.sound->RegisterSound(key.sound);
        // Songs are loaded here, so reaching the key only has to play them.
        if (layout.music) {
            const TString song = layout.ResolveText(key.musicName);
            if (!song.empty())
                layout.music->LoadSong(song.c_str());
        }
    }
}

void Layout_If::FillGaps()
{
    const size_t n = keys.count();
    // Each inner key is filled against its predecessor, which was already filled earlier in this
    // pass, and then against every later key in order. So a gap spanning several keys is bridged
    // from the nearest later key that holds the property.
    for (size_t k = 1; k + 1 < n; ++k)
        for (size_t j = k + 1; j < n; ++j)
            fillFromNeighbours(*keys[k], *keys[k - 1], *keys[j]);
}

void Layout_If::Reset()
{
    startTime = 0.0f;
    blendRemaining = 0.0f;
    currentKey = nullptr;
    nested.Reset();
}

void Layout_If::StartSwitchBlend()
{
    // Without a blend time or an owner, any running blend is cancelled.
    if (switchBlendTime > 0.0f && owner) {
        // The snapshot is the owner's look at the switch; Evaluate blends from it to the new
        // section's key.
        blendSnapshot.values.CopyProperties(owner->current);
        blendRemaining = blendTotal = switchBlendTime;
    } else {
        blendRemaining = 0.0f;
    }
}

bool Layout_If::FireEvent(int type)
{
    // False without an owner; otherwise the event list fires with this section's sounds.
    return owner && events.Fire(type, sounds, *owner);
}

void Layout_If::ClearCaches()
{
    events.ClearCaches();
    for (Layout_Key* key : keys)
        key->ClearCaches();
    nested.ClearCaches();
}

void Layout_If::Update(float t, float step)
{
    // A nested section that ran replaces this section's own track for the frame.
    if (nested.Choose(t, step) || !owner)
        return;
    owner->lastUpdateTime = t;
    // A section with no keys still fires its inside and outside events.
    if (keys.empty()) {
        FireEvent(LayoutEvent_Inside);
        FireEvent(LayoutEvent_Outside);
        return;
    }
    // The counter skips 0 because a key's offsetAppliedIn starts at 0, which would read as already
    // applied.
    if (++updateCount_ == 0)
        updateCount_ = 1;
    float g = t - startTime;
    const int stepsPerLoop = FrameSchedule::instance().stepsPerLoop();
    if (loopSeconds > 0.0f && loopMoves && stepsPerLoop > 0) {
        // Example: a 2-second loop over 8 steps gives a loopStep of 0.25. With g at 1.1 and a step
        // of 0.02, now is 1.12, drawn is 1.0 and changeDue is 0.13.
        const float loopStep = loopSeconds / static_cast<float>(stepsPerLoop);
        // A loop runs until the player acts: it is drawn in whole steps of the time at the end
        // of this frame's step (the clock's now, as the track's time lags a frame behind), so
        // that the frame after a wait for the next step shows it.
        const float now = g + step;
        const float drawn = std::floor(now / loopStep) * loopStep;
        owner->changeDue = drawn + loopStep - now;
        g = drawn;
    }
    // Each pass that moves the clock uses up one key's offset, so this ends.
    while (!Evaluate(t, g, step)) { }
}

Layout_Key* Layout_If::KeyAt(float g, uint32_t& index) const
{
    // Picks the last key whose start is at or before g, falling back to key 0 when g precedes them
    // all; there must be at least one key.
    index = 0;
    for (uint32_t k = 1; k < keys.count(); ++k)
        if (keys[k]->start <= g)
            index = k;
    return keys[index];
}

Layout_Key* Layout_If::KeyAfter(uint32_t index, uint32_t distance) const
{
    const size_t at = static_cast<size_t>(index) + distance;
    // Null past the end of the track.
    return at < keys.count() ? keys[at] : nullptr;
}

void Layout_If::ApplyTimeOffset(const Layout_Key& key, float t, float& g)
{
    const float h = key.timeOffset;
    if (h > 0.0f) {
        g += h;
    } else if (h < 0.0f) {
        const float loop = -h;
        // A loop period longer than the key's start restarts the whole section at time t.
        if (loop > key.start) {
            startTime = t;
            g = 0.0f;
        } else {
            // Otherwise g maps into the period before the key. For example, a start of 3, a loop
            // of 2 and a g of 3.5 give 3 - 2 + fmod(3.5 - 1, 2) = 1.5.
            g = key.start - loop + std::fmod(g - std::fmod(key.start, loop), loop);
        }
    }
}

void Layout_If::KeyReached(Layout_Key& key)
{
    Layout& layout = *owner->layout;
    // The actions run in this order: stop the music, change the animation, play the sound, call
    // the callback, then play the key's song.
    if (key.clearMusic && layout.music)
        layout.music->StopSong(0, true);
    if (!key.animationName.empty()) {
        const TString animationName = layout.ResolveText(key.animationName);
        layout.PlayAnimation(animationName.c_str());
    }
    if (key.sound != 0 && layout.sound)
        layout.sound->PlaySound(key.sound);
    if (!key.callback.empty())
        layout.CallEventSink(owner, key.callback);
    if (!key.musicName.empty() && layout.music) {
        const TString song = layout.ResolveText(key.musicName);
        if (!song.empty())
            layout.music->PlaySong(layout.music->LoadSong(song.c_str()));
    }
}

bool Layout_If::Evaluate(float t, float& g, float step)
{
    Layout& layout = *owner->layout;
    Layout_Values& values = owner->current;
    uint32_t index = 0;
    Layout_Key& key = *KeyAt(g, index);

    // While this key's assignments run, interpolationFraction holds the easing at 0.
    layout.interpolationFraction = LayoutEase(key.interpolation, 0.0f);
    key.RunAssignments(layout);

    // An offset applies once per update; the false return makes Update evaluate again at the moved
    // g.
    if (key.timeOffset != 0.0f && key.offsetAppliedIn != updateCount_) {
        key.offsetAppliedIn = updateCount_;
        ApplyTimeOffset(key, t, g);
        return false;
    }

    // While the wait variable differs from the wait value, the start moves forward by each step so
    // section time stands still, and the key's values are shown.
    if (key.waitVariable != 0 && !layout.GetVariable(key.waitVariable).equals(key.waitValue)) {
        startTime += step;
        values.CopyProperties(key.values);
        values.Refresh(layout);
        return true;
    }

    // The snapshot takes the key's values as they were last refreshed, before this refresh. So a
    // blend starts only when the snapshot was already filled and refreshing moved the position;
    // the first such pass only marks the snapshot filled.
    if (blendRemaining <= 0.0f && key.blendTime > 0.0f) {
        const bool held = blendSnapshot.values.Has(LayoutProperty_BlendHoldsValues);
        blendSnapshot.values.CopyProperties(key.values);
        blendSnapshot.values.Give(LayoutProperty_BlendHoldsValues);
        key.values.Refresh(layout);
        if (held && positionDiffers(key.values, blendSnapshot.values))
            blendRemaining = blendTotal = key.blendTime;
    } else {
        key.values.Refresh(layout);
    }

    if (key.toFront && owner->animation)
        owner->animation->BringToFront(owner);

    // Blend progress: a total of 0.5 and a step of 0.1 leave 0.4 remaining, so x is 0.2. A
    // blending pass returns before any key actions.
    if (blendRemaining > 0.0f) {
        blendRemaining -= step;
        values.CopyProperties(blendSnapshot.values);
        // The marker bit is kept out of the owner's values.
        values.mask &= ~(1u << LayoutProperty_BlendHoldsValues);
        // The last step of a blend lands on the key instead of overshooting it.
        const float x = blendTotal > 0.0f ? 1.0f - blendRemaining / blendTotal : 1.0f;
        values.Interpolate(key.values, x < 1.0f ? x : 1.0f, key.interpolation, nullptr, nullptr);
        values.Refresh(layout);
        return true;
    }

    // Key actions run once, when the track reaches a key other than the current one.
    if (&key != currentKey)
        KeyReached(key);

    values.CopyProperties(key.values);
    // With a next key, its assignments and values are refreshed under the eased fraction of the
    // way there, and the owner's values move toward it. A near-zero span keeps the key's own
    // values.
    if (Layout_Key* next = KeyAfter(index, 1)) {
        const float span = next->start - key.start;
        float x = span <= minimumSpan ? 0.0f : (g - key.start) / span;
        // x is clamped at 0 only, so g before key 0's start does not give a negative fraction.
        if (x < 0.0f)
            x = 0.0f;
        layout.interpolationFraction = LayoutEase(key.interpolation, x);
        next->RunAssignments(layout);
        next->values.Refresh(layout);
        if (span > minimumSpan) {
            // The two keys after the next one feed the spline's later control points; each is null
            // at the end of the track.
            const Layout_Key* afterNext = KeyAfter(index, 2);
            const Layout_Key* third = KeyAfter(index, 3);
            values.Interpolate(next->values, x, key.interpolation, afterNext ? &afterNext->values : nullptr,
                third ? &third->values : nullptr);
        }
    }
    values.Refresh(layout);
    currentKey = &key;

    if (values.Has(LayoutProperty_MasterAlpha))
        layout.fade = values.masterAlpha.value;
    FireEvent(LayoutEvent_Inside);
    FireEvent(LayoutEvent_Outside);
    return true;
}

} // namespace JX
