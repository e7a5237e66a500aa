// Installs the audio kinds of the resource registry: sounds for the "sounds"
// section and songs for the "music" section. Called once by the game manager
// at start-up, before the resource list is read. User-interface thread only.
#pragma once

namespace JX {

void registerAudioResources();

} // namespace JX
