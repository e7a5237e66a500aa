/*
 * Checks that the layout's audio adapters pass volumes on to the sound and music managers, and
 * that unknown sounds play nothing.
 */
#include "layout/LayoutAudioAdapters.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "core/NameHash.h"

#include <gtest/gtest.h>

using namespace JX;

TEST(LayoutAudioAdapters, VolumesReachTheManagers)
{
    SoundManager sound; // never opened: silent, but it keeps its volume
    MusicManager music;
    LayoutSoundAdapter soundAdapter(sound);
    LayoutMusicAdapter musicAdapter(music);
    soundAdapter.SetVolume(0.25f);
    musicAdapter.SetVolume(2.0f);
    EXPECT_FLOAT_EQ(sound.volume(), 0.25f);
    // The music volume of 2.0 comes back as 1.0.
    EXPECT_FLOAT_EQ(music.volume(), 1.0f);
    soundAdapter.RegisterSound(nameHash("no_such_sound"));
    soundAdapter.PlaySound(nameHash("no_such_sound"));
    musicAdapter.StopSong(0, true);
    EXPECT_EQ(sound.soundCount(), 0u);
}
