/*
 * Checks readWav, which parses a WAV byte buffer in place. On success it fills in the channels,
 * the bits, the sample rate, the sample size trimmed to whole frames and a pointer into the input
 * where the data begins. On failure it leaves the WavData untouched. The first test builds files
 * field by field with WavLayout and damages one field per case. The second cuts a generated tone
 * at every length short of its end.
 */
#include "audio/WavData.h"
#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using JX::WavData;

// Writes value as the given number of little-endian bytes, lowest first; for example, le(16, 4)
// gives the bytes 10 00 00 00 in hex.
std::string le(uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// One WAV file, built field by field so that each case can damage one of them.
struct WavLayout {
    std::string riff = "RIFF";
    int riffSizeError = 0; // added to the correct RIFF size
    std::string wave = "WAVE";
    std::string fmt = "fmt ";
    // Written as the fmt chunk size; build pads the chunk with zeros only for sizes 17 to 63, so a
    // huge value leaves a size field that runs past the file.
    uint32_t formatSize = 16;
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t sampleRate = 22050;
    uint16_t bits = 16;
    // Bytes placed between the fmt and data chunks; readWav rejects any chunk there.
    std::string betweenChunks;
    std::string data = "data";
    std::string samples = std::string(100, '\x10');
    // When false, the data size written is samples.size(); when true, dataSize is written instead,
    // which can claim more bytes than follow.
    bool dataSizeOverride = false;
    uint32_t dataSize = 0;
    std::string trailing;

    std::string build() const
    {
        // The byte rate and block align are derived from the fields; the defaults give 22050 × 1 ×
        // 16 / 8 = 44100 and 1 × 16 / 8 = 2.
        std::string body = wave + fmt + le(formatSize, 4) + le(format, 2) + le(channels, 2)
            + le(sampleRate, 4) + le(sampleRate * channels * bits / 8, 4) + le(channels * bits / 8, 2)
            + le(bits, 2);
        if (formatSize > 16 && formatSize < 64)
            body += std::string(formatSize - 16, '\0');
        body += betweenChunks + data + le(dataSizeOverride ? dataSize : uint32_t(samples.size()), 4) + samples
            + trailing;
        // The RIFF size counts everything after its own field, so a riffSizeError of -1 or +1
        // makes it wrong by one byte.
        return riff + le(static_cast<uint32_t>(body.size() + riffSizeError), 4) + body;
    }
};

// Starts from the default, valid layout and applies a single change to it.
template <typename Change> WavLayout with(Change change)
{
    WavLayout layout;
    change(layout);
    return layout;
}

TEST(WavData, AcceptsOnlyTheExactPcmLayout)
{
    struct Case {
        const char* name;
        WavLayout layout;
        bool accepted;
        int channels;
        int bits;
        size_t size;
    };
    // Sizes are trimmed to whole frames: 101 bytes of 16-bit mono give 100, and 102 bytes of
    // 16-bit stereo give 100 because a frame there is 4 bytes. A 24-bit file is reported as 16
    // bits.
    const Case cases[] = {
        {"16-bit mono", WavLayout {}, true, 1, 16, 100},
        {"8-bit mono", with([](WavLayout& w) { w.bits = 8; }), true, 1, 8, 100},
        {"16-bit stereo", with([](WavLayout& w) { w.channels = 2; }), true, 2, 16, 100},
        {"8-bit stereo", with([](WavLayout& w) { w.channels = 2, w.bits = 8; }), true, 2, 8, 100},
        {"24 bits read as 16", with([](WavLayout& w) { w.bits = 24; }), true, 1, 16, 100},
        {"longer fmt chunk", with([](WavLayout& w) { w.formatSize = 18; }), true, 1, 16, 100},
        {"chunk after the data", with([](WavLayout& w) { w.trailing = "LIST" + le(4, 4) + "abcd"; }), true, 1,
            16, 100},
        {"odd 16-bit size drops the partial frame", with([](WavLayout& w) { w.samples.resize(101); }), true,
            1, 16, 100},
        {"odd 8-bit size is whole frames", with([](WavLayout& w) { w.bits = 8, w.samples.resize(101); }),
            true, 1, 8, 101},
        {"stereo 16-bit keeps whole frames",
            with([](WavLayout& w) { w.channels = 2, w.samples.resize(102); }), true, 2, 16, 100},
        {"wrong RIFF magic", with([](WavLayout& w) { w.riff = "RIFX"; }), false, 0, 0, 0},
        {"wrong WAVE magic", with([](WavLayout& w) { w.wave = "AVI "; }), false, 0, 0, 0},
        {"wrong fmt magic", with([](WavLayout& w) { w.fmt = "fmt!"; }), false, 0, 0, 0},
        {"wrong data magic", with([](WavLayout& w) { w.data = "dat "; }), false, 0, 0, 0},
        {"RIFF size too small", with([](WavLayout& w) { w.riffSizeError = -1; }), false, 0, 0, 0},
        {"RIFF size too large", with([](WavLayout& w) { w.riffSizeError = 1; }), false, 0, 0, 0},
        {"fmt chunk too short", with([](WavLayout& w) { w.formatSize = 15; }), false, 0, 0, 0},
        {"huge fmt size", with([](WavLayout& w) { w.formatSize = 0xFFFFFFF0u; }), false, 0, 0, 0},
        {"not PCM", with([](WavLayout& w) { w.format = 3; }), false, 0, 0, 0},
        {"no channels", with([](WavLayout& w) { w.channels = 0; }), false, 0, 0, 0},
        {"three channels", with([](WavLayout& w) { w.channels = 3; }), false, 0, 0, 0},
        {"sample rate 0", with([](WavLayout& w) { w.sampleRate = 0; }), false, 0, 0, 0},
        {"chunk between fmt and data",
            with([](WavLayout& w) { w.betweenChunks = "LIST" + le(4, 4) + "abcd"; }), false, 0, 0, 0},
        {"data size beyond the end", with([](WavLayout& w) { w.dataSizeOverride = true, w.dataSize = 101; }),
            false, 0, 0, 0},
        {"huge data size", with([](WavLayout& w) { w.dataSizeOverride = true, w.dataSize = 0xFFFFFFFFu; }),
            false, 0, 0, 0},
        {"header only", with([](WavLayout& w) { w.samples.clear(); }), false, 0, 0, 0},
        {"no whole 16-bit frame", with([](WavLayout& w) { w.samples.resize(1); }), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string bytes = c.layout.build();
        WavData wav;
        wav.sampleRate = 1234; // must stay untouched on failure
        const bool accepted = JX::readWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), wav);
        ASSERT_EQ(accepted, c.accepted) << c.name;
        if (!accepted) {
            EXPECT_EQ(wav.sampleRate, 1234u) << c.name;
            EXPECT_EQ(wav.samples, nullptr) << c.name;
            continue;
        }
        EXPECT_EQ(wav.channels, c.channels) << c.name;
        EXPECT_EQ(wav.bitsPerSample, c.bits) << c.name;
        EXPECT_EQ(wav.sampleRate, 22050u) << c.name;
        EXPECT_EQ(wav.size, c.size) << c.name;
        // The samples point into the input after 12 bytes of RIFF header and WAVE tag, 8 bytes of
        // fmt header, formatSize bytes of fmt body and 8 bytes of data header, which is 28 +
        // formatSize.
        EXPECT_EQ(wav.samples, reinterpret_cast<const uint8_t*>(bytes.data()) + 28 + c.layout.formatSize)
            << c.name;
    }
}

TEST(WavData, RejectsEveryTruncationOfAGoodFile)
{
    const std::string good = audio_test::makeToneWav(0.01);
    // Every prefix, the empty one included, must be rejected; only the full length is accepted.
    for (size_t size = 0; size < good.size(); ++size) {
        WavData wav;
        EXPECT_FALSE(JX::readWav(reinterpret_cast<const uint8_t*>(good.data()), size, wav))
            << size << " bytes";
    }
    WavData wav;
    EXPECT_TRUE(JX::readWav(reinterpret_cast<const uint8_t*>(good.data()), good.size(), wav));
}

} // namespace
