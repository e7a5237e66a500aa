// The game's own sound effects and the table's and menus' music, as committed in res/: each
// sound is a file the sound loader takes, loud enough to hear and never clipping; the
// reel loops and the table and menu music start over without a step in the waveform.
#include "audio/OggDecoder.h"
#include "audio/WavData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using JX::OggDecoder;
using JX::TString;
using JX::WavData;

namespace {

std::string resource(const std::string& name)
{
    std::ifstream in(std::string(TOLVIK_SOURCE_RES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double decibels(int sample)
{
    return 20.0 * std::log10(std::max(sample, 1) / 32768.0);
}

std::vector<int16_t> samples(const WavData& wav)
{
    std::vector<int16_t> out(wav.size / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(wav.samples[2 * i] | (wav.samples[2 * i + 1] << 8));
    return out;
}

int peak(const std::vector<int16_t>& values)
{
    int largest = 0;
    for (int16_t v : values)
        largest = std::max(largest, std::abs(static_cast<int>(v)));
    return largest;
}

// The largest change between neighbouring samples of one channel.
int largestStep(const std::vector<int16_t>& values, int channels, int channel)
{
    int largest = 0;
    for (size_t i = channel + channels; i < values.size(); i += channels)
        largest = std::max(largest, std::abs(values[i] - values[i - channels]));
    return largest;
}

struct SoundCase {
    const char* name;
    bool loops;
};

class GameSound : public testing::TestWithParam<SoundCase> {};

TEST_P(GameSound, LoadsIsAudibleDoesNotClipAndLoopsCleanly)
{
    const SoundCase& c = GetParam();
    const std::string bytes = resource(std::string(c.name) + ".wav");
    WavData wav;
    ASSERT_TRUE(JX::readWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), wav)) << c.name;
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.sampleRate, 44100u);
    const std::vector<int16_t> values = samples(wav);
    const double level = decibels(peak(values));
    EXPECT_LT(level, -1.0) << "peak of " << c.name;
    EXPECT_GT(level, -20.0) << "peak of " << c.name;
    if (c.loops) {
        // Where the loop starts over the step is no larger than a quiet moment's.
        const int join = std::abs(values.front() - values.back());
        EXPECT_LT(join, 32768 / 200) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GameSound,
    testing::Values(SoundCase{"shuffle0", true}, SoundCase{"shuffle1", true}, SoundCase{"shuffle2", true},
        SoundCase{"shuffle3", true}, SoundCase{"shuffle4", true}, SoundCase{"snd_button", false},
        SoundCase{"snd_card_stop", false}, SoundCase{"snd_hold", false}, SoundCase{"snd_bet_step", false},
        SoundCase{"snd_coin", false}, SoundCase{"snd_win_small", false}, SoundCase{"snd_win_big", false},
        SoundCase{"snd_loss", false}, SoundCase{"sub_lost1", false}, SoundCase{"sub_lost2", false},
        SoundCase{"sub_lost3", false}),
    [](const testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

// Side games: find the queen, card roulette.
INSTANTIATE_TEST_SUITE_P(SideGames, GameSound,
    testing::Values(SoundCase{"roulette_sfx", false}, SoundCase{"card_flip", false}),
    [](const testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

struct LoopCase {
    const char* name;
    unsigned seconds;
};

class MusicLoop : public testing::TestWithParam<LoopCase> {};

// Long enough not to repeat soon, whole beats to the sample (so the loop keeps its tempo),
// levelled with headroom, and starting over without a step.
TEST_P(MusicLoop, LastsItsLengthToTheSampleAndStartsOverWithoutAStep)
{
    const LoopCase& c = GetParam();
    const std::string file = resource(std::string(c.name) + ".ogg");
    TString bytes;
    bytes.assign(file.data(), file.size());
    OggDecoder decoder;
    ASSERT_TRUE(decoder.open(std::move(bytes)));
    ASSERT_EQ(decoder.channels(), 2);
    ASSERT_EQ(decoder.rate(), 44100);

    std::vector<int16_t> values;
    values.reserve(2u * c.seconds * 44100u);
    uint8_t chunk[8192];
    for (long n; (n = decoder.read(chunk, sizeof chunk)) > 0;) {
        for (long i = 0; i + 1 < n; i += 2)
            values.push_back(static_cast<int16_t>(chunk[i] | (chunk[i + 1] << 8)));
    }
    EXPECT_EQ(values.size(), 2u * c.seconds * 44100u);
    ASSERT_GT(values.size(), 4u);
    EXPECT_LT(decibels(peak(values)), -5.0) << "music stays below the effects";
    for (int channel = 0; channel < 2; ++channel) {
        const int join = std::abs(values[channel] - values[values.size() - 2 + channel]);
        EXPECT_LE(join, largestStep(values, 2, channel) / 4) << "channel " << channel;
    }
}

// The table's tune comes round only after two minutes; the menus' after 80 s.
INSTANTIATE_TEST_SUITE_P(Loops, MusicLoop,
    testing::Values(LoopCase{"table_loop", 120}, LoopCase{"menu_loop", 80}),
    [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

} // namespace
