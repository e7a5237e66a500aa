/*
 * Drives the sound manager against the audio device that the AudioDeviceTest fixture provides.
 * Sounds are added as generated WAV tones with optional parameters, then registered, played and
 * stopped. The tests read back which sound each of the manager's lines holds, the sources' gains
 * and positions, and the level of what was mixed. Every test that reads the output level calls
 * shutdown first. The last test runs without a device and checks that every call returns without
 * playing anything.
 */
#include "AudioDeviceTest.h"
#include "appcore/Settings.h"
#include "audio/VolumeCurve.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using audio_test::readOutputLevel;
using audio_test::waitUntil;
using JX::SoundManager;

// Helpers that look over all lineCount lines; each line reports the id of the sound it holds (0
// once stopAll or releaseAll has cleared it) and whether it is playing.
class SoundManagerTest : public AudioDeviceTest {
protected:
    // The ids of the lines' sounds, line by line.
    std::vector<uint32_t> lineKeys() const
    {
        std::vector<uint32_t> keys;
        for (int i = 0; i < SoundManager::lineCount; ++i)
            keys.push_back(sound.line(i)->key());
        return keys;
    }

    // Counts the lines that both hold id and are playing; each bool adds as 0 or 1.
    int linesPlaying(uint32_t id) const
    {
        int count = 0;
        for (int i = 0; i < SoundManager::lineCount; ++i)
            count += sound.line(i)->key() == id && sound.line(i)->isPlaying();
        return count;
    }

    int linesPlayingAnything() const
    {
        int count = 0;
        for (int i = 0; i < SoundManager::lineCount; ++i)
            count += sound.line(i)->isPlaying();
        return count;
    }
};

TEST_F(SoundManagerTest, PlayedToneReachesTheOutput)
{
    const uint32_t tone = addSound("tone", audio_test::makeToneWav(0.1));
    // Registering by name answers the same id that addSound gave.
    ASSERT_EQ(sound.registerSound("tone"), tone);
    sound.play(tone);
    EXPECT_EQ(linesPlaying(tone), 1);
    // Waiting until no line plays lets the whole tone be mixed before shutdown ends the output.
    ASSERT_TRUE(waitUntil([&] { return linesPlayingAnything() == 0; }));
    sound.shutdown();
    const audio_test::OutputLevel level = readOutputLevel();
    EXPECT_GE(level.frames, 4410u) << "at least the tone's length was mixed";
    EXPECT_GT(level.peak, 1000) << "the output is not silent";
}

TEST_F(SoundManagerTest, TheMixKeepsItsHeadroom)
{
    // The tone's peak is 12000; OpenAL Soft puts a centred mono source into each channel of
    // its stereo output at about 0.6, and the mix's gain comes on top of that.
    const uint32_t tone = addSound("tone", audio_test::makeToneWav(0.1));
    ASSERT_EQ(sound.registerSound("tone"), tone);
    sound.play(tone);
    ASSERT_TRUE(waitUntil([&] { return linesPlayingAnything() == 0; }));
    sound.shutdown();
    const int peak = readOutputLevel().peak;
    // The measured peak must fall between 0.5 and 0.7 of 12000 times mixGain, which brackets the
    // 0.6 described above.
    EXPECT_LE(peak, 12000 * 0.7 * SoundManager::mixGain);
    EXPECT_GT(peak, 12000 * 0.5 * SoundManager::mixGain);
}

TEST_F(SoundManagerTest, MutedManagerWritesSilence)
{
    // A negative volume is stored as 0, and a muted manager still mixes frames, each of them at
    // zero level.
    sound.setVolume(-0.2f);
    EXPECT_EQ(sound.volume(), 0.0f);
    const uint32_t tone = addSound("tone", audio_test::makeToneWav(0.1));
    // registerSound takes an id here as well as a name.
    sound.registerSound(tone);
    sound.play(tone);
    ASSERT_TRUE(waitUntil([&] { return linesPlayingAnything() == 0; }));
    sound.shutdown();
    const audio_test::OutputLevel level = readOutputLevel();
    EXPECT_GE(level.frames, 4410u);
    EXPECT_EQ(level.peak, 0);
}

TEST_F(SoundManagerTest, NothingPlayedIsSilent)
{
    // Shutting down with nothing played still leaves an output to read, with no sample above zero.
    sound.shutdown();
    EXPECT_EQ(readOutputLevel().peak, 0);
}

TEST_F(SoundManagerTest, VolumeIsClampedAndReachesPlayingLines)
{
    const uint32_t hum
        = addSound("hum", audio_test::makeToneWav(0.05), {{"loop", "true"}, {"volume", "0.5"}});
    sound.registerSound(hum);
    sound.play(hum);
    const unsigned int source = sound.line(0)->source();
    // A source's gain is the curve applied to the sound's volume times the master volume, here 0.5
    // × 1.
    EXPECT_FLOAT_EQ(sourceGain(source), JX::volumeCurve(0.5f));

    struct Case {
        const char* name;
        float set;
        float stored;
    };
    const Case cases[] = {
        {"above one stores one", 1.5f, 1.0f},
        {"a quarter", 0.25f, 0.25f},
        {"below zero stores zero", -0.2f, 0.0f},
        {"one", 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        sound.setVolume(c.set);
        EXPECT_EQ(sound.volume(), c.stored) << c.name;
        // For example, with the master at 0.25 the expected gain is volumeCurve(0.5 × 0.25) =
        // volumeCurve(0.125).
        EXPECT_FLOAT_EQ(sourceGain(source), JX::volumeCurve(0.5f * c.stored)) << c.name;
    }

    JX::Settings& settings = JX::Settings::instance();
    settings.registerCoreKeys();
    settings.set("sound", "0.5");
    sound.applyVolume();
    // The setting 0.5 times the master 1 (left by the last case) times the sound's 0.5 gives
    // volumeCurve(0.25).
    EXPECT_FLOAT_EQ(sourceGain(source), JX::volumeCurve(0.25f)) << "the setting scales the master volume";
    // The Settings instance is shared, so the setting is put back to 1 before the test ends.
    settings.set("sound", "1");
    sound.applyVolume();
}

TEST_F(SoundManagerTest, FullPoolReplacesTheLineAfterTheOnesExamined)
{
    const uint32_t hum = addSound("hum", audio_test::makeToneWav(0.05), {{"loop", "true"}});
    const uint32_t beep = addSound("beep", audio_test::makeToneWav(0.05), {{"loop", "true"}});
    sound.registerSound(hum);
    sound.registerSound(beep);
    for (int i = 0; i < SoundManager::lineCount; ++i)
        sound.play(hum);
    EXPECT_EQ(linesPlaying(hum), SoundManager::lineCount);
    // After lineCount plays, the next line wraps round to 0.
    EXPECT_EQ(sound.nextLine(), 0);

    sound.play(beep);
    std::vector<uint32_t> expected(SoundManager::lineCount, hum);
    expected[31] = beep;
    EXPECT_EQ(lineKeys(), expected);
    EXPECT_EQ(linesPlaying(beep), 1);
    EXPECT_EQ(sound.nextLine(), 0);
}

TEST_F(SoundManagerTest, PlaySkipsBusyLinesForTheNextFreeOne)
{
    const uint32_t hum = addSound("hum", audio_test::makeToneWav(0.05), {{"loop", "true"}});
    const uint32_t buzz = addSound("buzz", audio_test::makeToneWav(0.05), {{"loop", "true"}});
    const uint32_t beep = addSound("beep", audio_test::makeToneWav(0.05), {{"loop", "true"}});
    for (const uint32_t id : {hum, buzz, beep})
        sound.registerSound(id);
    for (int i = 0; i < SoundManager::lineCount; ++i)
        sound.play(i % 2 == 0 ? hum : buzz);
    // Even lines keep hum and odd lines are freed, so the free lines are 1, 3, 5 and so on.
    sound.stopSound(buzz);
    EXPECT_EQ(linesPlaying(buzz), 0);
    EXPECT_EQ(linesPlaying(hum), 16) << "stopSound leaves other sounds playing";

    // Starting from nextLine 0, each play takes the first free line, first 1 and then 3, leaving
    // nextLine just past the last line taken, at 4.
    sound.play(beep);
    sound.play(beep);
    EXPECT_EQ(sound.line(1)->key(), beep);
    EXPECT_EQ(sound.line(3)->key(), beep);
    EXPECT_EQ(sound.line(2)->key(), hum);
    EXPECT_EQ(sound.nextLine(), 4);

    sound.stopAll();
    EXPECT_EQ(linesPlayingAnything(), 0);
    // stopAll clears every line's key to 0 as well as stopping it.
    EXPECT_EQ(lineKeys(), std::vector<uint32_t>(SoundManager::lineCount, 0u));
}

TEST_F(SoundManagerTest, PlaySetsThePositionOrTheOrigin)
{
    const uint32_t hum = addSound("hum", audio_test::makeToneWav(0.05), {{"loop", "true"}});
    sound.registerSound(hum);
    // With every line busy, each further play replaces line 31, so a position
    // left over from the play before would show.
    for (int i = 0; i < SoundManager::lineCount; ++i)
        sound.play(hum, 4.0f, 4.0f, 4.0f);
    struct Case {
        const char* name;
        bool positioned;
        std::array<float, 3> expected;
    };
    const Case cases[] = {
        {"without a position at the origin", false, {0.0f, 0.0f, 0.0f}},
        {"at a position", true, {1.0f, -2.0f, 0.5f}},
        {"without a position after one", false, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // A play without a position must put the source at the origin, not keep 4, 4, 4 or the
        // previous case's position.
        if (c.positioned)
            sound.play(hum, c.expected[0], c.expected[1], c.expected[2]);
        else
            sound.play(hum);
        // Filled with -9 so that a read which leaves it unchanged fails the check.
        std::array<float, 3> position {-9.0f, -9.0f, -9.0f};
        alGetSourcefv(sound.line(31)->source(), AL_POSITION, position.data());
        EXPECT_EQ(position, c.expected) << c.name;
    }
    std::array<float, 3> untouched {};
    alGetSourcefv(sound.line(30)->source(), AL_POSITION, untouched.data());
    EXPECT_EQ(untouched, (std::array<float, 3> {4.0f, 4.0f, 4.0f})) << "the other lines keep theirs";
}

TEST_F(SoundManagerTest, SingleInstanceSoundPlaysOnceAtATime)
{
    const uint32_t chime = addSound("chime", audio_test::makeToneWav(0.15), {{"single_instance", "true"}});
    const uint32_t tick = addSound("tick", audio_test::makeToneWav(0.15));
    sound.registerSound(chime);
    sound.registerSound(tick);

    sound.play(chime);
    // The second play of a single-instance sound is dropped while the first is still playing.
    sound.play(chime);
    EXPECT_EQ(linesPlaying(chime), 1);
    sound.play(tick);
    sound.play(tick);
    EXPECT_EQ(linesPlaying(tick), 2) << "other sounds may overlap";

    // The chime does not loop, so it ends on its own.
    ASSERT_TRUE(waitUntil([&] { return linesPlaying(chime) == 0; }));
    sound.play(chime);
    EXPECT_EQ(linesPlaying(chime), 1) << "after it has finished it plays again";
}

TEST_F(SoundManagerTest, ReleaseAllSilencesEveryLineAndEmptiesTheList)
{
    const uint32_t hum = addSound("hum", audio_test::makeToneWav(0.05), {{"loop", "true"}});
    const uint32_t tone = addSound("tone", audio_test::makeToneWav(0.5));
    sound.registerSound(hum);
    sound.registerSound(tone);
    sound.play(hum);
    sound.play(tone);
    // The test keeps a pointer to the resource's Sound across releaseAll so that it can check the
    // buffer afterwards.
    JX::Resource* entry = JX::Resources::instance().find(hum);
    const auto* humSound = static_cast<const JX::Sound*>(entry->object());
    ASSERT_TRUE(humSound->hasData());

    // releaseAll empties the manager's list, stops every line, clears their keys and frees each
    // sound's buffer.
    sound.releaseAll();
    EXPECT_EQ(sound.soundCount(), 0u);
    EXPECT_EQ(linesPlayingAnything(), 0);
    EXPECT_EQ(lineKeys(), std::vector<uint32_t>(SoundManager::lineCount, 0u));
    EXPECT_FALSE(humSound->hasData()) << "its buffer is freed";

    // play ignores an id that the manager has not registered.
    sound.play(hum);
    EXPECT_EQ(linesPlayingAnything(), 0) << "a sound not registered on this screen does not play";
    EXPECT_EQ(sound.registerSound(hum), hum);
    EXPECT_TRUE(humSound->hasData()) << "registering again reloads the file";
    sound.play(hum);
    EXPECT_EQ(linesPlaying(hum), 1);
}

TEST_F(SoundManagerTest, RegisterAnswersZeroForMissingOrBrokenSounds)
{
    // Only a RIFF magic with nothing after it, so reading the file fails.
    addSound("broken", "RIFF but nothing else that a sound needs");
    for (const char* name : {"missing", "broken"}) {
        EXPECT_EQ(sound.registerSound(name), 0u) << name;
        // Playing a sound that registered as 0 must play nothing.
        sound.play(JX::nameHash(name));
    }
    EXPECT_EQ(sound.soundCount(), 0u);
    EXPECT_EQ(linesPlayingAnything(), 0);

    const uint32_t tone = addSound("tone", audio_test::makeToneWav(0.05));
    EXPECT_EQ(sound.registerSound(tone), tone);
    // Registering the same id again answers the id again without listing it a second time.
    EXPECT_EQ(sound.registerSound(tone), tone);
    EXPECT_EQ(sound.soundCount(), 1u) << "a sound is listed once";
}

TEST(SoundManagerWithoutDevice, EveryCallIsASilentNoOp)
{
    // Without a device, init fails and each later call returns without playing; the volume is
    // still stored. The device flag and the resource list are restored at the end so that later
    // tests see a device.
    audio_test::setDeviceAvailable(false);
    JX::Resources::instance().clear();
    JX::registerAudioResources();
    const std::string path = audio_test::folder() + "quiet.wav";
    audio_test::writeFile(path, audio_test::makeToneWav(0.05));
    JX::Resources::instance().add("quiet", path.c_str(), JX::ResourceKind_Sound);

    SoundManager manager;
    EXPECT_FALSE(manager.init());
    EXPECT_FALSE(manager.isAvailable());
    EXPECT_EQ(manager.line(0), nullptr);
    EXPECT_EQ(manager.registerSound("quiet"), 0u);
    manager.play(JX::nameHash("quiet"));
    manager.play(JX::nameHash("quiet"), 1.0f, 2.0f, 3.0f);
    manager.stopSound(JX::nameHash("quiet"));
    manager.stopAll();
    manager.setVolume(0.5f);
    EXPECT_EQ(manager.volume(), 0.5f);
    manager.applyVolume();
    manager.update();
    manager.resume();
    manager.releaseAll();
    manager.shutdown();
    EXPECT_EQ(manager.soundCount(), 0u);

    JX::Sound direct(1);
    const std::string wav = audio_test::makeToneWav(0.05);
    // Loading fails because no buffer can be made without a device.
    EXPECT_FALSE(direct.loadBytes(reinterpret_cast<const uint8_t*>(wav.data()), wav.size()))
        << "no buffer without a device";
    JX::Resources::instance().clear();
    audio_test::setDeviceAvailable(true);
}

} // namespace
