/*
 * Checks how the music manager streams Ogg songs through OpenAL sources in chunk-sized buffers:
 * how many buffers a looping or non-looping song queues, the refill after a source runs dry,
 * looping past the end, stopping with and without a rewind, volume through the curve and the music
 * setting, and which loads answer an id. The fixture's load registers a file and loads it by name,
 * and playsThroughFrames runs music.update on every poll as the game's frames would, since the
 * queue is refilled there. Source state, processed counts and buffer sizes are read from OpenAL
 * through the fixture's helpers.
 */
#include "AudioDeviceTest.h"
#include "appcore/Settings.h"
#include "audio/Song_Ogg.h"
#include "audio/VolumeCurve.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using audio_test::shortSong;
using audio_test::shortSongBytes;
using audio_test::waitUntil;
using JX::Song_OpenAL;

const std::string stereoSong = TOLVIK_FIXTURES "/audio/tone_stereo.ogg"; // 35280 frames, stereo
// 35280 frames of two 16-bit channels: 35280 × 2 × 2 = 141120 bytes.
constexpr ALint stereoSongBytes = 35280 * 4;

class MusicTest : public AudioDeviceTest {
protected:
    // Expects loadSong to answer the id the registry gave the name, and casts the song to the
    // OpenAL kind the tests inspect; it is null when nothing was loaded.
    Song_OpenAL* load(const char* name, const std::string& path, const Parameters& parameters = {})
    {
        const uint32_t id = addResource(name, path, JX::ResourceKind_Song, parameters);
        EXPECT_EQ(music.loadSong(name), id);
        return static_cast<Song_OpenAL*>(music.song(id));
    }

    // False when the generous deadline passes with the song still playing.
    bool playsThroughFrames(const Song_OpenAL& song)
    {
        return waitUntil([&] { return !song.isPlaying(); }, [&] { music.update(); });
    }
};

TEST_F(MusicTest, LoopingSongShorterThanAChunkFillsWholeChunks)
{
    Song_OpenAL* song = load("theme", shortSong);
    ASSERT_NE(song, nullptr);
    ASSERT_TRUE(song->isOpen());
    // A song shorter than one chunk is repeated end to start until every buffer is nearly full, so
    // both buffers are queued; within 8192 bytes of chunkSize allows for the last decode read not
    // fitting.
    EXPECT_EQ(song->queuedBuffers(), 2);
    for (int i = 0; i < Song_OpenAL::bufferCount; ++i) {
        EXPECT_GE(bufferSize(song->buffer(i)), Song_OpenAL::chunkSize - 8192) << "buffer " << i;
        EXPECT_LE(bufferSize(song->buffer(i)), Song_OpenAL::chunkSize) << "buffer " << i;
    }
}

TEST_F(MusicTest, SongWithoutLoopPlaysItsLastChunkAndStops)
{
    Song_OpenAL* song = load("jingle", shortSong, {{"loop", "false"}});
    ASSERT_NE(song, nullptr);
    // Without a loop the single buffer holds exactly the song's bytes and no second buffer is
    // queued.
    EXPECT_EQ(song->queuedBuffers(), 1);
    EXPECT_EQ(bufferSize(song->buffer(0)), shortSongBytes);

    music.playSong(song->id());
    EXPECT_TRUE(song->isPlaying());
    EXPECT_EQ(sourceInt(song->source(), AL_SOURCE_STATE), AL_PLAYING);
    ASSERT_TRUE(playsThroughFrames(*song));
    EXPECT_EQ(song->queuedBuffers(), 0) << "nothing more is queued";
    // A finished non-looping song is not refilled by a later update.
    music.update();
    EXPECT_EQ(song->queuedBuffers(), 0) << "and nothing is refilled";

    music.releaseAll();
    sound.shutdown();
    const audio_test::OutputLevel level = audio_test::readOutputLevel();
    EXPECT_GE(level.frames, 4410u * 2) << "the whole song was mixed (44.1 kHz output)";
    EXPECT_GT(level.peak, 1000);
}

TEST_F(MusicTest, StallLongEnoughToDrainBothBuffersRefillsAndRestarts)
{
    // Without a loop the refill after the stall is the song's third and last chunk.
    Song_OpenAL* song = load("jingle", stereoSong, {{"loop", "false"}});
    ASSERT_NE(song, nullptr);
    const ALint firstTwoChunks = bufferSize(song->buffer(0)) + bufferSize(song->buffer(1));
    ASSERT_LT(firstTwoChunks, stereoSongBytes);
    music.playSong(song->id());
    ASSERT_TRUE(waitUntil([&] { return sourceInt(song->source(), AL_SOURCE_STATE) != AL_PLAYING; }))
        << "the source runs dry without frames";
    EXPECT_EQ(sourceInt(song->source(), AL_BUFFERS_PROCESSED), 2);

    // One update unqueues the two played buffers, refills buffer 0 with the third chunk and
    // restarts the source; e.g. with 141120 bytes the rest is 141120 minus the first two chunks.
    music.update();
    EXPECT_EQ(sourceInt(song->source(), AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(sourceInt(song->source(), AL_BUFFERS_PROCESSED), 0) << "the played chunks are not repeated";
    ASSERT_EQ(song->queuedBuffers(), 1);
    EXPECT_EQ(bufferSize(song->buffer(0)), stereoSongBytes - firstTwoChunks)
        << "the first buffer holds the rest";
    ASSERT_TRUE(playsThroughFrames(*song));
}

TEST_F(MusicTest, LoopingSongKeepsPlayingPastItsEnd)
{
    Song_OpenAL* song = load("theme", stereoSong);
    ASSERT_NE(song, nullptr);
    music.playSong(song->id());
    // Buffers processed are counted before each update reuses them; five refills of a song under
    // three chunks long mean it has wrapped.
    int refills = 0;
    // Five chunks of a song under three chunks long: it has wrapped at least once.
    ASSERT_TRUE(waitUntil([&] { return refills >= 5; },
        [&] {
            refills += sourceInt(song->source(), AL_BUFFERS_PROCESSED);
            music.update();
        }));
    EXPECT_TRUE(song->isPlaying());
    EXPECT_EQ(song->queuedBuffers(), 2);
}

TEST_F(MusicTest, LoopingSongWithoutSamplesStaysSilentInsteadOfSpinning)
{
    // The file opens but yields no samples; a loop that rewound on every empty read would never
    // fill a buffer, so nothing is queued and playing does not start.
    Song_OpenAL* song = load("void", TOLVIK_FIXTURES "/audio/empty.ogg");
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(song->isOpen());
    EXPECT_TRUE(song->loop());
    EXPECT_EQ(song->queuedBuffers(), 0);
    music.playSong(song->id());
    music.update();
    EXPECT_FALSE(song->isPlaying());
}

TEST_F(MusicTest, StopWithRewindStartsTheSongOver)
{
    Song_OpenAL* jingle = load("jingle", shortSong, {{"loop", "false"}});
    Song_OpenAL* theme = load("theme", stereoSong);
    ASSERT_NE(jingle, nullptr);
    ASSERT_NE(theme, nullptr);
    music.playSong(jingle->id());
    music.playSong(theme->id());
    ASSERT_TRUE(playsThroughFrames(*jingle));
    EXPECT_TRUE(theme->isPlaying());

    // The jingle is at its end, so asking it to play again without a rewind leaves it silent after
    // an update.
    music.playSong(jingle->id());
    music.update();
    EXPECT_FALSE(jingle->isPlaying()) << "at its end, playing again without a rewind finds nothing";

    // Id 0 stops every song, the theme too, and the rewind queues the jingle's first chunk again.
    music.stopSong(0, true);
    EXPECT_FALSE(theme->isPlaying());
    EXPECT_EQ(sourceInt(theme->source(), AL_SOURCE_STATE), AL_STOPPED);
    EXPECT_EQ(jingle->queuedBuffers(), 1);
    EXPECT_EQ(bufferSize(jingle->buffer(0)), shortSongBytes) << "the first chunk is queued again";

    music.playSong(jingle->id());
    EXPECT_TRUE(jingle->isPlaying());
    EXPECT_EQ(sourceInt(jingle->source(), AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(sourceInt(jingle->source(), AL_BUFFERS_PROCESSED), 0);
    ASSERT_TRUE(playsThroughFrames(*jingle)) << "and it plays to its end once more";
}

TEST_F(MusicTest, StopWithoutRewindOnlyStopsThatSong)
{
    Song_OpenAL* jingle = load("jingle", shortSong);
    Song_OpenAL* theme = load("theme", stereoSong);
    music.playSong(jingle->id());
    music.playSong(theme->id());
    // Stopping one song by id without a rewind leaves the other playing and its own queue in
    // place.
    music.stopSong(theme->id(), false);
    EXPECT_FALSE(theme->isPlaying());
    EXPECT_TRUE(jingle->isPlaying());
    EXPECT_EQ(theme->queuedBuffers(), 2) << "the queue is kept";
}

TEST_F(MusicTest, VolumesReachTheSourceThroughTheCurve)
{
    Song_OpenAL* song = load("theme", shortSong);
    ASSERT_NE(song, nullptr);
    // Volumes are clamped to 0..1: 2 becomes 1 and -1 becomes 0.
    music.setVolume(2.0f);
    EXPECT_EQ(music.volume(), 1.0f);
    music.setVolume(-1.0f);
    EXPECT_EQ(music.volume(), 0.0f);

    music.setVolume(0.5f);
    music.playSong(song->id());
    EXPECT_FLOAT_EQ(sourceGain(song->source()), JX::volumeCurve(0.5f))
        << "the master volume holds from the start";
    music.setVolume(0.25f);
    EXPECT_FLOAT_EQ(sourceGain(song->source()), JX::volumeCurve(0.25f));

    JX::Settings& settings = JX::Settings::instance();
    settings.registerCoreKeys();
    // The setting multiplies the master volume before the curve: 0.5 × 0.25 = 0.125.
    settings.set("music", "0.5");
    music.applyVolume();
    EXPECT_FLOAT_EQ(sourceGain(song->source()), JX::volumeCurve(0.125f)) << "the setting scales it";
    // Settings is one instance for the process, so the music setting is put back to 1 and applied
    // before later tests run.
    settings.set("music", "1");
    music.applyVolume();
}

TEST_F(MusicTest, LoadAnswersTheIdOnceAndZeroForTrackerModules)
{
    // A tracker module answers 0 and is not listed, even though the file exists.
    const std::string module = audio_test::folder() + "tune.mod";
    audio_test::writeFile(module, "not played");
    addResource("tune", module, JX::ResourceKind_Song);
    EXPECT_EQ(music.loadSong("tune"), 0u);
    EXPECT_EQ(music.songCount(), 0u);

    const uint32_t theme = addResource("theme", shortSong, JX::ResourceKind_Song);
    EXPECT_EQ(music.loadSong("theme"), theme);
    // Loading again by name or by id answers the same id and does not add a second song.
    EXPECT_EQ(music.loadSong(theme), theme);
    EXPECT_EQ(music.songCount(), 1u);
    EXPECT_EQ(JX::Resources::instance().acquire(theme), nullptr) << "the registry never loads songs itself";
}

TEST_F(MusicTest, SongsThatCannotOpenAreListedAndSilent)
{
    const std::string noise = audio_test::folder() + "noise.ogg";
    audio_test::writeFile(noise, "OggS and then nothing a decoder wants");
    addResource("noise", noise, JX::ResourceKind_Song);
    for (const char* name : {"noise", "unlisted"}) {
        // Each load answers the name's hash and lists a song that cannot open, whether its file
        // fails to decode or the registry has no such name; both count until releaseAll.
        const uint32_t id = JX::nameHash(name);
        EXPECT_EQ(music.loadSong(name), id) << name;
        JX::Song* song = music.song(id);
        ASSERT_NE(song, nullptr) << name;
        EXPECT_FALSE(song->isOpen()) << name;
        music.playSong(id);
        music.update();
        EXPECT_FALSE(song->isPlaying()) << name;
    }
    EXPECT_EQ(music.songCount(), 2u);
    music.releaseAll();
    EXPECT_EQ(music.songCount(), 0u);
}

TEST(MusicWithoutDevice, SongsStaySilent)
{
    // With the device unavailable sound.init fails, yet the music manager initialises and every
    // call below leaves its songs closed and silent; the registry is cleared and the device made
    // available again so later tests start as usual.
    audio_test::setDeviceAvailable(false);
    JX::Resources::instance().clear();
    JX::registerAudioResources();
    JX::Resources::instance().add("theme", shortSong.c_str(), JX::ResourceKind_Song);
    JX::SoundManager sound;
    EXPECT_FALSE(sound.init());

    JX::MusicManager music;
    EXPECT_TRUE(music.init());
    const uint32_t id = music.loadSong("theme");
    ASSERT_EQ(id, JX::nameHash("theme"));
    EXPECT_FALSE(music.song(id)->isOpen()) << "no source without a device";
    music.playSong(id);
    music.update();
    music.setVolume(0.5f);
    music.stopSong(0, true);
    music.resumeAll();
    EXPECT_FALSE(music.song(id)->isPlaying());
    music.releaseAll();
    JX::Resources::instance().clear();
    audio_test::setDeviceAvailable(true);
}

} // namespace
