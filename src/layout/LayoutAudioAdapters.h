// The sound and music managers as layouts see them: thin adapters that pass
// a layout's key sounds, event sounds, songs and volumes on to the process's
// SoundManager and MusicManager. Owned beside the managers by whoever owns
// those (the game manager); user-interface thread only.
#pragma once

#include "layout/LayoutServices.h"

namespace JX {

class MusicManager;
class SoundManager;

class LayoutSoundAdapter final : public LayoutSoundManager {
public:
    explicit LayoutSoundAdapter(SoundManager& manager)
        : manager_(manager)
    {
    }

    void RegisterSound(uint32_t id) override;
    void PlaySound(uint32_t id) override;
    void SetVolume(float volume) override;

private:
    SoundManager& manager_;
};

class LayoutMusicAdapter final : public LayoutMusicManager {
public:
    explicit LayoutMusicAdapter(MusicManager& manager)
        : manager_(manager)
    {
    }

    uint32_t LoadSong(const char* name) override;
    void PlaySong(uint32_t id) override;
    void StopSong(uint32_t id, bool rewind) override;
    void SetVolume(float volume) override;

private:
    MusicManager& manager_;
};

} // namespace JX
