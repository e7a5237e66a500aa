// CardStopSounds: the reel sounds of a card table: every call goes on to the table's own reel
// sounds, and a reel that stops (its spinning sound is stopped) plays the card-stop sound.
// Owned by the table next to the sounds it wraps; user-interface thread only.
#pragma once

#include "game/rules/SlotSounds.h"

#include <cstdint>

namespace Tolvik {

class CardStopSounds final : public SlotSounds {
public:
    static constexpr const char* card_stop = "snd_card_stop";

    // sounds must outlive this object.
    explicit CardStopSounds(SlotSounds& sounds)
        : sounds_(sounds)
    {
    }

    // Registers the named sound and, with it, the card-stop sound on the current screen.
    uint32_t registerSound(const char* name) override;
    void play(uint32_t id) override;
    // Stops a reel's sound; the reel has come to rest, so the card-stop sound plays.
    void stopSound(uint32_t id) override;

private:
    SlotSounds& sounds_;
    uint32_t stop_id_ = 0;
};

} // namespace Tolvik
