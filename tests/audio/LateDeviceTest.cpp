// The game takes its audio device into use only once its first frames are shown (it may open it
// ahead on a thread of its own): what a screen registers, loads and plays before then must be
// heard once the device is open, from its start, and what a screen change dropped meanwhile
// must stay silent.
#include "AudioDeviceTest.h"
#include "audio/Song_OpenAL.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using audio_test::readOutputLevel;
using audio_test::shortSong;
using audio_test::shortSongBytes;
using audio_test::waitUntil;
using JX::Song_OpenAL;

// The managers as the game makes them: the device not open yet.
class LateDeviceTest : public AudioDeviceTest {
protected:
    void SetUp() override
    {
        // Only the registry is reset and the music manager initialised with its context marked
        // closed; sound.init is held back for OpenDevice, so each test begins with no device in
        // use.
        ResetRegistry();
        ASSERT_TRUE(music.init());
        music.setContextOpen(false);
    }

    void OpenDevice()
    {
        // The device is opened by sound.init first; only then is music told its context is open,
        // when the songs it kept open and any asked to play start.
        ASSERT_TRUE(sound.init());
        music.setContextOpen(true);
    }
};

TEST_F(LateDeviceTest, ASongAndASoundAskedForBeforeTheDeviceOpensPlayFromTheirStartOnceItDoes)
{
    // Without a loop the song's single buffer holds exactly its bytes, which is what the check
    // after opening compares.
    const uint32_t jingle = addResource("jingle", shortSong, JX::ResourceKind_Song, {{"loop", "false"}});
    const uint32_t tone = addSound("tone", audio_test::makeToneWav(0.1));
    ASSERT_EQ(music.loadSong("jingle"), jingle);
    // A sound key is answered even with no device and kept waiting; a name the registry does not
    // list answers 0 and is not kept, so one sound waits.
    EXPECT_EQ(sound.registerSound(tone), tone) << "kept by its caller, it plays once the device is open";
    EXPECT_EQ(sound.registerSound("no_such_sound"), 0u) << "the registry does not list it";
    EXPECT_EQ(sound.waitingCount(), 1u);
    auto* song = static_cast<Song_OpenAL*>(music.song(jingle));
    ASSERT_NE(song, nullptr);
    EXPECT_FALSE(song->isOpen());
    music.playSong(jingle);
    EXPECT_FALSE(song->isPlaying());

    OpenDevice();
    EXPECT_EQ(sound.soundCount(), 1u) << "the waiting sound is registered";
    EXPECT_EQ(sound.waitingCount(), 0u);
    ASSERT_TRUE(song->isOpen());
    EXPECT_TRUE(song->isPlaying()) << "the song asked to play starts";
    // No processed buffers and a first buffer holding the whole song show it was queued from its
    // start.
    EXPECT_EQ(sourceInt(song->source(), AL_BUFFERS_PROCESSED), 0);
    EXPECT_EQ(bufferSize(song->buffer(0)), shortSongBytes) << "the whole song is queued from its start";
    sound.play(tone);
    EXPECT_EQ(sound.line(0)->key(), tone);

    // Each poll runs music.update, as the game's frames would, until the song ends.
    ASSERT_TRUE(waitUntil([&] { return !song->isPlaying(); }, [&] { music.update(); }));
    // Releasing the songs and shutting the sound manager down closes the device, completing the
    // output file before it is read.
    music.releaseAll();
    sound.shutdown();
    const audio_test::OutputLevel level = readOutputLevel();
    EXPECT_GE(level.frames, 4410u) << "the song was mixed to its end";
    EXPECT_GT(level.peak, 1000) << "and heard";
}

TEST_F(LateDeviceTest, ADeviceOpenedAheadIsTakenOverByInitOrClosedWithoutIt)
{
    const uint32_t tone = addSound("tone", audio_test::makeToneWav(0.05));
    // Opening ahead alone does not register sounds: the key waits until init.
    sound.openAhead();
    EXPECT_EQ(sound.registerSound(tone), tone) << "opening ahead is not yet open: it waits";
    EXPECT_EQ(sound.soundCount(), 0u);
    OpenDevice();
    EXPECT_TRUE(sound.isAvailable());
    EXPECT_EQ(sound.soundCount(), 1u);
    sound.play(tone);
    EXPECT_EQ(sound.line(0)->key(), tone);
    sound.shutdown();

    // A manager that only opened ahead and shut down leaves the device free for sound.init to open
    // again.
    JX::SoundManager unused;
    unused.openAhead();
    unused.shutdown();
    EXPECT_FALSE(unused.isAvailable()) << "a device opened ahead is not in use without init";
    EXPECT_TRUE(sound.init()) << "and a device can still be opened after it";
}

TEST_F(LateDeviceTest, WhatAScreenChangeDroppedBeforeTheDeviceOpensStaysSilent)
{
    addResource("jingle", shortSong, JX::ResourceKind_Song);
    const uint32_t tone = addSound("tone", audio_test::makeToneWav(0.1));
    music.playSong(music.loadSong("jingle"));
    sound.registerSound(tone);
    // Releasing both managers before the device opens drops the song, its play request and the
    // waiting sound, so opening brings none back.
    music.releaseAll();
    sound.releaseAll();

    OpenDevice();
    EXPECT_EQ(sound.soundCount(), 0u);
    EXPECT_EQ(music.songCount(), 0u);
    const uint32_t again = music.loadSong("jingle");
    ASSERT_NE(music.song(again), nullptr);
    EXPECT_TRUE(music.song(again)->isOpen()) << "a song loaded after the device opened opens at once";
    EXPECT_FALSE(music.song(again)->isPlaying()) << "the dropped request to play is gone";
}

} // namespace
