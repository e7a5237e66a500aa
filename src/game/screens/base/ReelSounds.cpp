/*
 * Forwards reel sounds to the sound manager; without one, or for id 0, calls do nothing and
 * registration returns 0.
 */
#include "game/screens/base/ReelSounds.h"

#include "audio/SoundManager.h"

namespace Tolvik {

uint32_t ReelSounds::registerSound(const char* name)
{
    return sounds_ ? sounds_->registerSound(name) : 0;
}

void ReelSounds::play(uint32_t id)
{
    if (sounds_ && id != 0)
        sounds_->play(id);
}

void ReelSounds::stopSound(uint32_t id)
{
    if (sounds_ && id != 0)
        sounds_->stopSound(id);
}

} // namespace Tolvik
