// SlotSounds: the sound calls a card reel makes, so that the reel mechanics
// stay free of the audio library. The audio side installs an implementation
// that outlives the reels using it; user-interface thread only.
#pragma once

#include <cstdint>

namespace Tolvik {

class SlotSounds {
public:
    virtual ~SlotSounds() = default;

    // Makes the named sound playable on the current screen; its id, or 0 when there is no such sound.
    virtual uint32_t registerSound(const char* name) = 0;
    virtual void play(uint32_t id) = 0;
    virtual void stopSound(uint32_t id) = 0;
};

} // namespace Tolvik
