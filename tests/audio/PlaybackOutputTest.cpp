// What the sound and music managers play, checked in the device's output
// file: sound while something plays, silence once it is stopped, and levels
// that follow the volume. Positions are frames of the file, never clock time.
#include "AudioDeviceTest.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace {

using audio_test::outputFrames;

const std::string stereoSong = TOLVIK_FIXTURES "/audio/tone_stereo.ogg"; // 0.8 s, looping by default

// Frames from a change until the output shows it: the mixer's latency plus
// what the writer may still hold in its file buffer, with room to spare.
constexpr size_t settle = 8192;
// Frames measured per level: many cycles of every tone used here.
constexpr size_t window = 8192;
// Frames a streamed song is heard before it is stopped: well past its 0.8 s
// end (35280 frames), so that it has looped and been refilled.
constexpr size_t songHeard = 52920;
constexpr int audible = 1000;

struct Span {
    size_t from;
    size_t to;
};

class PlaybackOutputTest : public AudioDeviceTest {
protected:
    void SetUp() override
    {
        AudioDeviceTest::SetUp();
        hum = addSound("hum", audio_test::makeToneWav(0.05), {{"loop", "true"}});
        theme = addResource("theme", stereoSong, JX::ResourceKind_Song);
    }

    void playHum()
    {
        ASSERT_EQ(sound.registerSound(hum), hum);
        sound.play(hum);
    }

    void playTheme()
    {
        ASSERT_EQ(music.loadSong(theme), theme);
        music.playSong(theme);
    }

    // Waits, running frames, until the output has frames more than the mark.
    void writeFrames(size_t mark, size_t frames)
    {
        ASSERT_TRUE(audio_test::waitForOutput(mark, frames, [this] { music.update(); }))
            << "the device stopped writing";
    }

    // Makes a change and answers the window of output that shows its effect.
    Span windowAfter(const std::function<void()>& change)
    {
        const size_t mark = outputFrames();
        change();
        writeFrames(mark, settle + window);
        return {mark + settle, mark + settle + window};
    }

    // Closes the device so that the output file is complete.
    audio_test::Output finish()
    {
        music.releaseAll();
        sound.shutdown();
        return audio_test::readOutput();
    }

    uint32_t hum = 0;
    uint32_t theme = 0;
};

TEST_F(PlaybackOutputTest, PlaybackIsHeardUntilStoppedAndSilentAfter)
{
    struct Case {
        const char* name;
        size_t heardFrames;
        std::function<void()> start;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"looping wav, stopSound", 2 * window, [&] { playHum(); }, [&] { sound.stopSound(hum); }},
        {"looping wav, stopAll", 2 * window, [&] { playHum(); }, [&] { sound.stopAll(); }},
        {"looping wav, releaseAll at a screen change", 2 * window, [&] { playHum(); },
            [&] { sound.releaseAll(); }},
        {"looping song, stopSong", songHeard, [&] { playTheme(); }, [&] { music.stopSong(theme, false); }},
        {"looping song, stopSong 0 with rewind", songHeard, [&] { playTheme(); },
            [&] { music.stopSong(0, true); }},
        {"looping song, releaseAll at a screen change", songHeard, [&] { playTheme(); },
            [&] { music.releaseAll(); }},
        {"wav and song, both managers released at a screen change", songHeard,
            [&] {
                playHum();
                playTheme();
            },
            [&] {
                sound.releaseAll();
                music.releaseAll();
            }},
    };
    struct Marks {
        Span early;
        Span late;
        Span silent;
    };
    std::vector<Marks> marks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t started = outputFrames();
        c.start();
        writeFrames(started, settle + c.heardFrames);
        const Span early {started + settle, started + settle + window};
        const Span late {started + settle + c.heardFrames - window, started + settle + c.heardFrames};
        marks.push_back({early, late, windowAfter(c.stop)});
    }
    EXPECT_EQ(sound.soundCount(), 0u);
    EXPECT_EQ(music.songCount(), 0u);

    const audio_test::Output output = finish();
    for (size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Marks& m = marks[i];
        EXPECT_GT(output.level(m.early.from, m.early.to).peak, audible) << "heard once started";
        EXPECT_GT(output.level(m.late.from, m.late.to).peak, audible) << "still heard just before the stop";
        const audio_test::OutputLevel after = output.level(m.silent.from, m.silent.to);
        EXPECT_EQ(after.frames, window);
        EXPECT_EQ(after.peak, 0) << "silent once stopped";
    }
}

TEST_F(PlaybackOutputTest, ShortLoopingSongPlaysWithoutGaps)
{
    // 0.2 s of song: one chunk holds it several times over, joined end to start.
    const uint32_t jingle
        = addResource("jingle", TOLVIK_FIXTURES "/audio/short_mono.ogg", JX::ResourceKind_Song);
    ASSERT_EQ(music.loadSong(jingle), jingle);
    const size_t started = outputFrames();
    music.playSong(jingle);
    constexpr size_t heard = 44100; // five times through
    writeFrames(started, settle + heard);

    const audio_test::Output output = finish();
    constexpr size_t gap = 1024; // about 23 ms
    for (size_t from = started + settle; from + gap <= started + settle + heard; from += gap)
        ASSERT_GT(output.level(from, from + gap).peak, audible) << "a gap at output frame " << from;
}

TEST_F(PlaybackOutputTest, VolumeShowsInTheOutputLevel)
{
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<void(float)> setVolume;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"sound effects", [&] { playHum(); }, [&](float v) { sound.setVolume(v); }, [&] { sound.stopAll(); }},
        {"music", [&] { playTheme(); }, [&](float v) { music.setVolume(v); },
            [&] { music.stopSong(0, true); }},
    };
    struct Marks {
        Span full;
        Span half;
        Span muted;
    };
    std::vector<Marks> marks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Marks m {};
        m.full = windowAfter(c.start);
        m.half = windowAfter([&] { c.setVolume(0.5f); });
        m.muted = windowAfter([&] { c.setVolume(0.0f); });
        c.setVolume(1.0f);
        c.stop();
        marks.push_back(m);
    }

    const audio_test::Output output = finish();
    for (size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const double full = output.level(marks[i].full.from, marks[i].full.to).rms;
        const double half = output.level(marks[i].half.from, marks[i].half.to).rms;
        ASSERT_GT(full, audible);
        // Volume 0.5 is gain 0.123 on the curve: far below half the level.
        EXPECT_NEAR(half / full, 0.123, 0.03) << "full " << full << ", half " << half;
        EXPECT_EQ(output.level(marks[i].muted.from, marks[i].muted.to).peak, 0) << "volume 0 is silent";
    }
}

} // namespace
