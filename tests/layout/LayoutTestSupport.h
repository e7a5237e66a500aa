// Small helpers for building layouts in code, as the loader would, and for
// watching what a layout asks of its services.
#pragma once

#include "core/NameHash.h"
#include "layout/Layout.h"
#include "layout/LayoutNumbers.h"
#include "layout/LayoutServices.h"

#include <string>
#include <vector>

namespace layout_test {

inline float number(JX::Layout& layout, const char* variable)
{
    return JX::LayoutTextToFloat(layout.GetVariable(variable));
}

inline std::string text(JX::Layout& layout, const char* variable)
{
    return layout.GetVariable(variable).c_str();
}

// A layout item with its animation item in one animation, and one section.
struct Track {
    JX::Layout_Item* item = nullptr;
    JX::Layout_AnimationItem* animationItem = nullptr;
    JX::Layout_If* section = nullptr;

    // Appends a key of that duration giving only the listed components of one property.
    JX::Layout_Key* Key(
        float duration, int property = -1, float value = 0.0f, uint32_t interpolation = JX::nameHash("lerp"))
    {
        JX::Layout_Key* key = section->CreateKey(duration, interpolation);
        if (property >= 0) {
            JX::BoundValue* components = key->values.Components(property);
            for (int i = 0; i < JX::Layout_Values::ComponentCount(property); ++i)
                components[i] = {value, 0};
            key->values.Give(property);
        }
        return key;
    }
};

inline Track AddTrack(JX::Layout& layout, JX::Layout_Animation& animation, const char* name)
{
    Track track;
    track.item = layout.CreateItem(JX::nameHash(name));
    track.animationItem = animation.CreateItem(JX::nameHash(name));
    track.section = track.animationItem->sections.CreateSection(JX::LayoutCondition_Equal, "", "", nullptr);
    return track;
}

// Runs frames of a fixed step.
inline void RunFrames(JX::Layout& layout, int frames, float step)
{
    for (int i = 0; i < frames; ++i)
        layout.Update(step, nullptr);
}

struct RecordingSound : JX::LayoutSoundManager {
    std::vector<uint32_t> registered;
    std::vector<uint32_t> played;
    std::vector<float> volumes;
    void RegisterSound(uint32_t id) override { registered.push_back(id); }
    void PlaySound(uint32_t id) override { played.push_back(id); }
    void SetVolume(float volume) override { volumes.push_back(volume); }
};

struct RecordingMusic : JX::LayoutMusicManager {
    std::vector<std::string> loaded;
    std::vector<uint32_t> played;
    int stops = 0;
    uint32_t LoadSong(const char* name) override
    {
        loaded.push_back(name);
        return JX::nameHash(name);
    }
    void PlaySong(uint32_t id) override { played.push_back(id); }
    void StopSong(uint32_t id, bool rewind) override { stops += id == 0 && rewind; }
    void SetVolume(float) override { }
};

} // namespace layout_test
