/*
 * Registers the Sound and Song_Ogg kinds with the process-wide resource registry.
 */
#include "audio/AudioResources.h"

#include "audio/Song_Ogg.h"
#include "audio/Sound.h"
#include "data/Resources.h"

namespace JX {

void registerAudioResources()
{
    Resources& registry = Resources::instance();
    registry.registerKind<Sound>();
    registry.registerKind<Song_Ogg>();
}

} // namespace JX
