/*
 * Forwards the layout's sound and music calls one-to-one to the game's audio managers, passing
 * arguments through and returning what the manager returns, so layout code depends only on the
 * adapter interfaces.
 */
#include "layout/LayoutAudioAdapters.h"

#include "audio/MusicManager.h"
#include "audio/SoundManager.h"

namespace JX {

void LayoutSoundAdapter::RegisterSound(uint32_t id)
{
    manager_.registerSound(id);
}

void LayoutSoundAdapter::PlaySound(uint32_t id)
{
    manager_.play(id);
}

void LayoutSoundAdapter::SetVolume(float volume)
{
    manager_.setVolume(volume);
}

uint32_t LayoutMusicAdapter::LoadSong(const char* name)
{
    return manager_.loadSong(name);
}

void LayoutMusicAdapter::PlaySong(uint32_t id)
{
    manager_.playSong(id);
}

void LayoutMusicAdapter::StopSong(uint32_t id, bool rewind)
{
    manager_.stopSong(id, rewind);
}

void LayoutMusicAdapter::SetVolume(float volume)
{
    manager_.setVolume(volume);
}

} // namespace JX
