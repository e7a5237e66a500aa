// ReelSounds: the card reels' sounds played through the game's sound manager. Owned by the
// screen whose reels use it; user-interface thread only.
#pragma once

#include "game/rules/SlotSounds.h"

namespace JX {
class SoundManager;
}

namespace Tolvik {

class ReelSounds final : public SlotSounds {
public:
    // sounds may be null (no audio): every call then does nothing.
    explicit ReelSounds(JX::SoundManager* sounds)
        : sounds_(sounds)
    {
    }

    uint32_t registerSound(const char* name) override;
    void play(uint32_t id) override;
    void stopSound(uint32_t id) override;

private:
    JX::SoundManager* sounds_;
};

} // namespace Tolvik
