// The in-game options played by scripts through the real program with the keyboard alone: the
// pause key and Escape open them over the poker table, the arrows, Tab and Enter change the
// volumes, the language and the automatic hold, Escape closes them; the changes are in effect
// at once (silence, the holds of the next deal) and a second run with the same player folder finds them
// kept. Screenshots of the options in both languages go to the output folder.
#include "ScriptSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using script_test::ScriptRun;
using script_test::ScriptTest;

std::string shot(const std::string& name)
{
    return script_test::shotLine("options-script-" + name);
}

// A key pressed count times; the game takes the same key twice only with a frame between.
std::string keys(const char* key, int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += std::string("key ") + key + "\nwait 0.05\n";
    return lines;
}

// The first line of the output that starts with prefix, with its line break.
std::string lineStarting(const std::string& out, const std::string& prefix)
{
    const size_t start = out.find(prefix);
    if (start == std::string::npos)
        return {};
    const size_t end = out.find('\n', start);
    return out.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
}

// The 16-bit samples of the sound file written after its "data" tag (the device writes the
// header's sizes only when it closes).
bool quietAtTheEnd(const std::string& wave, size_t samples)
{
    const size_t data = wave.find("data");
    if (data == std::string::npos || wave.size() < data + 8 + samples * 2)
        return false;
    for (size_t at = wave.size() - samples * 2; at + 1 < wave.size(); at += 2) {
        const auto sample = static_cast<int16_t>(
            static_cast<uint8_t>(wave[at]) | (static_cast<uint8_t>(wave[at + 1]) << 8));
        if (sample > 8 || sample < -8)
            return false;
    }
    return true;
}

bool audibleSomewhere(const std::string& wave)
{
    const size_t data = wave.find("data");
    for (size_t at = data == std::string::npos ? wave.size() : data + 8; at + 1 < wave.size(); at += 2) {
        const auto sample = static_cast<int16_t>(
            static_cast<uint8_t>(wave[at]) | (static_cast<uint8_t>(wave[at + 1]) << 8));
        if (sample > 1000 || sample < -1000)
            return true;
    }
    return false;
}

TEST_F(ScriptTest, TheInGameOptionsChangeVolumesLanguageAndAutoholdAtOnceAndAreKeptForTheNextRun)
{
    WriteSettings(480, 270, "1");
    const std::string toTheTable = "until 10\nwait 1\n";
    const std::string printOptions = "print musicvol\nprint soundvol\nprint language\nprint autohold\n";
    const std::string printHolds = "print hold0_down\nprint hold1_down\nprint hold2_down\nprint hold3_down\n"
                                   "print hold4_down\n";
    const ScriptRun first = Play(toTheTable
        // The pause key presses the status bar's pause button; Escape closes and opens.
        + "key Pause\nwait 0.5\nscreens\nkey Escape\nwait 0.5\nscreens\nkey Escape\nwait 0.5\nscreens\n"
        // The focus starts on the music slider: down to nothing, then the sound slider; Tab
        // past the language chips, reduced motion and the coach under them to the automatic
        // hold, Enter.
        + keys("Left", 11) + "key Down\nwait 0.05\n" + keys("Left", 11) + keys("Tab", 5)
        + "key Enter\nwait 0.3\n" + printOptions + "key Escape\nwait 0.5\nscreens\n"
        // A deal: automatic hold presses the holds of the cards its rating marks.
        + "click play\nwait 4\ngame\n" + printHolds
        // Back in (the focus on the music slider again), German: Tab to its chip, Enter.
        + "key Escape\nwait 0.5\n" + shot("options-en") + keys("Tab", 3) + "key Enter\nwait 0.3\n"
        + printOptions + shot("options-de") + "key Escape\nwait 0.5\nscreens\n" + shot("table-de"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<script_test::GameLine> game = script_test::gameLines(first.out);
    ASSERT_EQ(game.size(), 1u) << first.out;
    std::string held;
    for (int i = 0; i < 5; ++i)
        held += "hold" + std::to_string(i) + "_down=" + (game[0].winning == 1 ? game[0].marks.substr(i, 1) : "0") + "\n";
    EXPECT_EQ(first.out,
        "screens 10 5\n"
        "screens 10\n"
        "screens 10 5\n"
        "musicvol=0.000000\nsoundvol=0.000000\nlanguage=en\nautohold=1\n"
        "screens 10\n"
        + lineStarting(first.out, "game ") + held
        + "musicvol=0.000000\nsoundvol=0.000000\nlanguage=de\nautohold=1\n"
          "screens 10\n")
        << "automatic hold presses the holds of a winning deal's marked cards";
    const std::string wave = script_test::readFile(soundFile_);
    EXPECT_TRUE(audibleSomewhere(wave)) << "the splash and the table played before the change";
    EXPECT_TRUE(quietAtTheEnd(wave, 4410)) << "music and sounds are silent once both volumes are 0";
    const std::string settings = script_test::readFile(SettingsFile());
    for (const char* kept : {"<music value=\"0.000000\"/>", "<sound value=\"0.000000\"/>",
             "<language value=\"de\"/>", "<autohold value=\"1\"/>"})
        EXPECT_NE(settings.find(kept), std::string::npos) << kept << " in " << settings;

    const ScriptRun second = Play(toTheTable + "key Escape\nwait 0.5\nscreens\n" + printOptions + shot("options-de-kept"));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out, "screens 10 5\nmusicvol=0.000000\nsoundvol=0.000000\nlanguage=de\nautohold=1\n");
}

} // namespace
