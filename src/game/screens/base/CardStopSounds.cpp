/*
 * Hands every sound call to the wrapped reel sounds, and plays the card-stop sound after each
 * stopped sound.
 */
#include "game/screens/base/CardStopSounds.h"

namespace Tolvik {

uint32_t CardStopSounds::registerSound(const char* name)
{
    stop_id_ = sounds_.registerSound(card_stop);
    return sounds_.registerSound(name);
}

void CardStopSounds::play(uint32_t id)
{
    sounds_.play(id);
}

void CardStopSounds::stopSound(uint32_t id)
{
    sounds_.stopSound(id);
    // stop_id_ stays zero until registerSound has been called once.
    if (stop_id_ != 0)
        sounds_.play(stop_id_);
}

} // namespace Tolvik
