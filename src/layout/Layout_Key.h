// Layout_Key: one key frame of a section's track: property values, the
// easing toward the next key, and the actions run when the key is reached
// (sound, music, animation change, callback, assignments, waits, blends).
// Owned by its section; user-interface thread only.
#pragma once

#include "core/Array.h"
#include "core/NameHash.h"
#include "core/TString.h"
#include "layout/Layout_Values.h"
#include "layout/Layout_Variable.h"

#include <cstdint>

namespace JX {

class Layout;

class Layout_Key {
public:
    Layout_Key() = default;
    Layout_Key(const Layout_Key&) = delete;
    Layout_Key& operator=(const Layout_Key&) = delete;

    // Adds an assignment of text to the variable (a "!" name sends an item command); null when memory ran
    // out.
    Layout_Variable* AddAssignment(const char* variable, const char* text);
    // Runs every assignment in order with its record (commands and target caches).
    void RunAssignments(Layout& layout);
    void ClearCaches();

    // Seconds since the previous key (the first key: since the section start).
    float time = 0.0f;
    // Absolute section times, computed when the section is prepared.
    float start = 0.0f;
    float end = 0.0f;
    uint32_t interpolation = nameHash("lerp");
    // > 0 jumps ahead, < 0 loops back.
    float timeOffset = 0.0f;
    Layout_Values values;
    TString animationName;
    Array<Layout_Variable*, DeletePolicy_Delete> assignments;
    float blendTime = 0.0f;
    bool toFront = false;
    bool clearMusic = false;
    uint32_t sound = 0;
    TString musicName;
    TString callback;
    uint32_t waitVariable = 0;
    TString waitValue;
    // The section update in which this key's time offset was last applied
    // (an offset applies at most once per update).
    uint32_t offsetAppliedIn = 0;
};

} // namespace JX
