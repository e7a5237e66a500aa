// The services a layout calls outside itself: the sound and music managers
// (key sounds, event sounds, songs, volumes) and the leaderboards (online
// conditions). The layers that own them install adapters; a layout holds
// non-owning pointers, any of which may be null. User-interface thread only.
#pragma once

#include <cstdint>

namespace JX {

class LayoutSoundManager {
public:
    virtual ~LayoutSoundManager() = default;
    // Keeps the sound loaded for the current screen.
    virtual void RegisterSound(uint32_t id) = 0;
    virtual void PlaySound(uint32_t id) = 0;
    virtual void SetVolume(float volume) = 0;
};

class LayoutMusicManager {
public:
    virtual ~LayoutMusicManager() = default;
    // Loads the song of that resource name for the current screen; answers its id (0 when none).
    virtual uint32_t LoadSong(const char* name) = 0;
    virtual void PlaySong(uint32_t id) = 0;
    // id 0 stops every song.
    virtual void StopSong(uint32_t id, bool rewind) = 0;
    virtual void SetVolume(float volume) = 0;
};

class LayoutLeaderboards {
public:
    virtual ~LayoutLeaderboards() = default;
    // A player is registered with the online score service.
    virtual bool IsRegistered() const = 0;
};

} // namespace JX
