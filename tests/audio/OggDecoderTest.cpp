#include "audio/OggDecoder.h"

#include "core/FileIO.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using JX::OggDecoder;
using JX::TString;

TString fixture(const char* name)
{
    TString bytes;
    EXPECT_TRUE(JX::readFileBytes((std::string(TOLVIK_FIXTURES "/audio/") + name).c_str(), bytes)) << name;
    return bytes;
}

// Decodes to the end in reads of the given size; the total, or -1 on an error.
long decodeAll(OggDecoder& decoder, int readSize)
{
    std::vector<uint8_t> out(readSize);
    long total = 0;
    for (;;) {
        const long n = decoder.read(out.data(), readSize);
        if (n < 0)
            return -1;
        if (n == 0)
            return total;
        total += n;
    }
}

TEST(OggDecoder, DecodesTheWholeStreamFromMemory)
{
    struct Case {
        const char* file;
        int channels;
        long rate;
        long bytes;
    };
    const Case cases[] = {
        {"short_mono.ogg", 1, 22050, 4410 * 2},
        {"tone_stereo.ogg", 2, 44100, 35280 * 4},
    };
    for (const Case& c : cases) {
        OggDecoder decoder;
        ASSERT_TRUE(decoder.open(fixture(c.file))) << c.file;
        EXPECT_EQ(decoder.channels(), c.channels) << c.file;
        EXPECT_EQ(decoder.rate(), c.rate) << c.file;
        EXPECT_EQ(decodeAll(decoder, 4096), c.bytes) << c.file;
    }
}

TEST(OggDecoder, RewindStartsTheStreamOver)
{
    OggDecoder decoder;
    ASSERT_TRUE(decoder.open(fixture("short_mono.ogg")));
    const long first = decodeAll(decoder, 1000);
    EXPECT_EQ(decoder.read(std::vector<uint8_t>(16).data(), 16), 0) << "at the end";
    ASSERT_TRUE(decoder.rewind());
    EXPECT_EQ(decodeAll(decoder, 333), first);
}

TEST(OggDecoder, RefusesBytesWithoutAVorbisStream)
{
    const TString song = fixture("short_mono.ogg");
    struct Case {
        const char* name;
        TString bytes;
    };
    Case cases[] = {
        {"empty", TString()},
        {"text", TString("OggS but not really a stream")},
        {"headers cut short", TString().assign(song.data(), 200)},
        {"wrong first page", TString("XggS").append(song.data() + 4, song.length() - 4)},
    };
    for (Case& c : cases) {
        OggDecoder decoder;
        EXPECT_FALSE(decoder.open(std::move(c.bytes))) << c.name;
        EXPECT_FALSE(decoder.isOpen()) << c.name;
        EXPECT_EQ(decoder.channels(), 0) << c.name;
        uint8_t out[16];
        EXPECT_LT(decoder.read(out, sizeof out), 0) << c.name << ": reading a closed decoder";
        EXPECT_TRUE(decoder.rewind()) << c.name << ": a closed decoder has nothing to rewind";
    }
}

TEST(OggDecoder, CloseFreesTheStream)
{
    OggDecoder decoder;
    ASSERT_TRUE(decoder.open(fixture("short_mono.ogg")));
    decoder.close();
    EXPECT_FALSE(decoder.isOpen());
    EXPECT_EQ(decoder.rate(), 0);
}

} // namespace
