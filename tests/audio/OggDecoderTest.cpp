/*
 * Tests the Ogg Vorbis decoder opened either from bytes moved into it or from a file path that it
 * reads as it plays. The helpers drain it with read, which answers a byte count above 0, 0 at the
 * end of the stream and a negative value on an error; decodeAll sums the counts and samples keeps
 * the bytes. Decoding in several read sizes, after a rewind and from both sources must give the
 * same bytes, and any input without a Vorbis stream must leave the decoder closed, with reads
 * failing and rewind succeeding.
 */
#include "audio/OggDecoder.h"

#include "core/FileIO.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using JX::OggDecoder;
using JX::TString;

std::string fixturePath(const char* name)
{
    return std::string(TOLVIK_FIXTURES "/audio/") + name;
}

TString fixture(const char* name)
{
    // When the file cannot be read the expectation fails and empty bytes come back, so the open
    // that follows fails too.
    TString bytes;
    EXPECT_TRUE(JX::readFileBytes(fixturePath(name).c_str(), bytes)) << name;
    return bytes;
}

// Every sample to the end in reads of the given size (empty on an error).
std::vector<uint8_t> samples(OggDecoder& decoder, int readSize)
{
    std::vector<uint8_t> all;
    std::vector<uint8_t> out(readSize);
    long n = 0;
    while ((n = decoder.read(out.data(), readSize)) > 0)
        all.insert(all.end(), out.begin(), out.begin() + n);
    // An error anywhere discards what was read, so a failed decode never equals the expected
    // bytes.
    return n < 0 ? std::vector<uint8_t>() : all;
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
    // 16-bit output: 4410 mono frames are 8820 bytes and 35280 stereo frames are 141120.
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
    // Read sizes that do not divide the stream end on a short read: 8820 bytes in reads of 333 are
    // 26 full reads and one of 162.
    const long first = decodeAll(decoder, 1000);
    // At the end a read answers 0, not an error.
    EXPECT_EQ(decoder.read(std::vector<uint8_t>(16).data(), 16), 0) << "at the end";
    ASSERT_TRUE(decoder.rewind());
    EXPECT_EQ(decodeAll(decoder, 333), first);
}

TEST(OggDecoder, ReadsTheFileAsItPlaysTheSameSamplesAsFromMemory)
{
    for (const char* name : {"short_mono.ogg", "tone_stereo.ogg"}) {
        OggDecoder inMemory;
        ASSERT_TRUE(inMemory.open(fixture(name))) << name;
        const std::vector<uint8_t> expected = samples(inMemory, 4096);
        ASSERT_FALSE(expected.empty()) << name;

        OggDecoder fromFile;
        // The path must outlive open only as long as c_str is used; the decoder reads the file
        // itself as samples are asked for.
        ASSERT_TRUE(fromFile.open(fixturePath(name).c_str())) << name;
        EXPECT_EQ(fromFile.channels(), inMemory.channels()) << name;
        EXPECT_EQ(fromFile.rate(), inMemory.rate()) << name;
        EXPECT_EQ(samples(fromFile, 4096), expected) << name;
        ASSERT_TRUE(fromFile.rewind()) << name;
        EXPECT_EQ(samples(fromFile, 333), expected) << name << ", after a rewind";
    }
}

TEST(OggDecoder, RefusesFilesWithoutAVorbisStream)
{
    const TString song = fixture("short_mono.ogg");
    const std::string cut = testing::TempDir() + "ogg_decoder_cut.ogg";
    // Only the first 200 bytes of a valid song are written, too few for its headers.
    ASSERT_TRUE(JX::writeFileAtomic(cut.c_str(), song.data(), 200));
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"missing file", fixturePath("no_such_song.ogg")},
        {"a folder", std::string(TOLVIK_FIXTURES "/audio")},
        {"empty path", std::string()},
        {"headers cut short", cut},
        {"not a stream", fixturePath("../images/bad_magic.png")},
    };
    for (const Case& c : cases) {
        OggDecoder decoder;
        EXPECT_FALSE(decoder.open(c.path.c_str())) << c.name;
        EXPECT_FALSE(decoder.isOpen()) << c.name;
        uint8_t out[16];
        // A refused open leaves nothing to read from, so read fails.
        EXPECT_LT(decoder.read(out, sizeof out), 0) << c.name;
    }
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
        // Each case's bytes are moved into the decoder, leaving the case's string moved-from.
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
    // Closing also clears the format, so rate reads 0 again.
    EXPECT_EQ(decoder.rate(), 0);
}

} // namespace
