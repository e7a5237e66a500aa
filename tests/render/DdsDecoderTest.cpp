// The DDS reader's header checks, on headers built here field by field.
#include "ImageFiles.h"

#include "render/DdsDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// The fields of a DDS header, starting as a valid 4 × 4 DXT1 file with one block.
struct DdsFile {
    uint32_t magic = 0x20534444; // "DDS "
    uint32_t size = 124;
    uint32_t flags = 0x1007;
    uint32_t height = 4;
    uint32_t width = 4;
    uint32_t pitchOrLinearSize = 0;
    uint32_t depth = 0;
    uint32_t formatSize = 32;
    uint32_t formatFlags = 0x4;
    uint32_t fourCC = 0x31545844; // "DXT1"
    uint32_t bitCount = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    Bytes data = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}; // red and blue, all pixels red

    Bytes bytes() const
    {
        Bytes out;
        auto put = [&out](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back(uint8_t(v >> (8 * i)));
        };
        // Writes the magic and the first seven header words; the eighth is fixed at 1, the
        // mip-count slot of the DDS layout, so every file built here holds a single level.
        for (uint32_t v : {magic, size, flags, height, width, pitchOrLinearSize, depth, 1u})
            put(v);
        // Leaves the 44 reserved header bytes zero, which puts the pixel format at byte 76 of the
        // file.
        out.resize(out.size() + 44);
        for (uint32_t v : {formatSize, formatFlags, fourCC, bitCount, masks[0], masks[1], masks[2], masks[3]})
            put(v);
        // The caps word 0x1000 and four zero words close the header: 32 + 44 + 32 + 20 = 128
        // bytes, the magic plus the 124 of the size field, before the data.
        for (uint32_t v : {0x1000u, 0u, 0u, 0u, 0u})
            put(v);
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

// Turns the file into an uncompressed one: flag 0x40 marks RGB and 0x1 adds alpha, the masks put
// red, green, blue and alpha in that byte order, and the data fills every row.
void makeUncompressed(DdsFile& f, uint32_t bitCount, bool alpha)
{
    f.formatFlags = 0x40 | (alpha ? 0x1 : 0);
    f.fourCC = 0;
    f.bitCount = bitCount;
    f.masks[0] = 0xFF;
    f.masks[1] = 0xFF00;
    f.masks[2] = 0xFF0000;
    f.masks[3] = alpha ? 0xFF000000 : 0;
    // Rows round up to whole four-byte words: width 3 at 24 bits is 9 bytes, (9 + 3) & ~3 gives
    // 12, so four rows take 48 bytes.
    f.data.assign(size_t(f.height) * ((f.width * bitCount / 8 + 3) & ~3u), 0x7F);
}

// One header variant: change edits a fresh valid file, and accepted is what decodeDds must return
// for the result.
struct Case {
    const char* name;
    std::function<void(DdsFile&)> change;
    bool accepted;
};

TEST(DdsDecoder, ChecksEveryHeaderField)
{
    // The flag values follow from the cases: 0x1007 is 0x1000 pixel format, 0x4 width, 0x2 height
    // and 0x1 caps, each required; 0x800000 marks depth, 0x8 pitch and 0x80000 linear size.
    const Case cases[] = {
        {"valid DXT1", [](DdsFile&) {}, true},
        {"the magic is not checked", [](DdsFile& f) { f.magic = 0x12345678; }, true},
        {"header size other than 124", [](DdsFile& f) { f.size = 128; }, false},
        {"caps flag missing", [](DdsFile& f) { f.flags = 0x1006; }, false},
        {"height flag missing", [](DdsFile& f) { f.flags = 0x1005; }, false},
        {"width flag missing", [](DdsFile& f) { f.flags = 0x1003; }, false},
        {"pixel-format flag missing", [](DdsFile& f) { f.flags = 0x0007; }, false},
        {"depth flag with a depth",
            [](DdsFile& f) {
                // The depth flag fails only together with a depth above 0; the next case accepts
                // the flag with depth 0.
                f.flags |= 0x800000;
                f.depth = 2;
            },
            false},
        {"depth flag with depth 0", [](DdsFile& f) { f.flags |= 0x800000; }, true},
        {"pixel-format size other than 32", [](DdsFile& f) { f.formatSize = 36; }, false},
        {"unknown FourCC", [](DdsFile& f) { f.fourCC = 0x32545844; }, false},
        {"DXT3",
            [](DdsFile& f) {
                f.fourCC = 0x33545844;
                // DXT3 and DXT5 blocks take 16 bytes, so the 8-byte DXT1 block is lengthened with
                // zeros; the DXT5 case with 15 bytes is one short and fails.
                f.data.resize(16);
            },
            true},
        {"DXT5",
            [](DdsFile& f) {
                f.fourCC = 0x35545844;
                f.data.resize(16);
            },
            true},
        {"DXT5 one byte short",
            [](DdsFile& f) {
                f.fourCC = 0x35545844;
                f.data.resize(15);
            },
            false},
        {"neither FourCC nor RGB", [](DdsFile& f) { f.formatFlags = 0x2; }, false},
        {"zero width", [](DdsFile& f) { f.width = 0; }, false},
        {"width beyond the limit", [](DdsFile& f) { f.width = 100000; }, false},
        {"compressed pitch of the rounded width",
            [](DdsFile& f) {
                f.flags |= 0x8;
                // With the pitch flag, a compressed file's pitch must equal the width rounded up
                // to whole blocks, 4 here; 8 fails.
                f.pitchOrLinearSize = 4;
            },
            true},
        {"compressed pitch that differs",
            [](DdsFile& f) {
                f.flags |= 0x8;
                f.pitchOrLinearSize = 8;
            },
            false},
        {"linear size of one level",
            [](DdsFile& f) {
                f.flags |= 0x80000;
                // One 4 × 4 DXT1 level is 8 bytes. These cases accept a larger linear size within
                // 64 bytes of it: 70 is 62 over and passes, 80 is 72 over and fails.
                f.pitchOrLinearSize = 8;
            },
            true},
        {"linear size of a mip chain, within 64 bytes",
            [](DdsFile& f) {
                f.flags |= 0x80000;
                f.pitchOrLinearSize = 70;
            },
            true},
        {"linear size that fits nothing",
            [](DdsFile& f) {
                f.flags |= 0x80000;
                f.pitchOrLinearSize = 80;
            },
            false},
        {"linear size of a 6 x 6 rounded to 8 x 8",
            [](DdsFile& f) {
                // A 6 × 6 picture needs 2 × 2 blocks of 8 bytes, 32 in all; the next case keeps
                // only 24 and must fail.
                f.width = f.height = 6;
                f.flags |= 0x80000;
                f.pitchOrLinearSize = 32;
                f.data.resize(32);
            },
            true},
        {"6 x 6 missing its last block",
            [](DdsFile& f) {
                f.width = f.height = 6;
                f.data.resize(24);
            },
            false},
        {"RGB 24-bit", [](DdsFile& f) { makeUncompressed(f, 24, false); }, true},
        {"RGB 32-bit without alpha", [](DdsFile& f) { makeUncompressed(f, 32, false); }, true},
        {"RGBA 32-bit", [](DdsFile& f) { makeUncompressed(f, 32, true); }, true},
        {"RGB 24-bit with alpha flagged", [](DdsFile& f) { makeUncompressed(f, 24, true); }, false},
        {"RGB 16-bit", [](DdsFile& f) { makeUncompressed(f, 16, false); }, false},
        {"RGB with swapped masks",
            [](DdsFile& f) {
                // Swapping the red and blue masks fails, so only the byte order set by
                // makeUncompressed is accepted.
                makeUncompressed(f, 32, false);
                std::swap(f.masks[0], f.masks[2]);
            },
            false},
        {"RGBA with a wrong alpha mask",
            [](DdsFile& f) {
                makeUncompressed(f, 32, true);
                f.masks[3] = 0xFF;
            },
            false},
        {"RGB 24-bit pitch padded to whole words",
            [](DdsFile& f) {
                f.width = 3;
                makeUncompressed(f, 24, false);
                f.flags |= 0x8;
                // Width 3 at 24 bits: a pitch of 12, padded to a whole word, passes; the unpadded
                // 9 in the next case fails.
                f.pitchOrLinearSize = 12;
            },
            true},
        {"RGB 24-bit pitch without padding",
            [](DdsFile& f) {
                f.width = 3;
                makeUncompressed(f, 24, false);
                f.flags |= 0x8;
                f.pitchOrLinearSize = 9;
            },
            false},
        {"RGB rows one byte short",
            [](DdsFile& f) {
                makeUncompressed(f, 32, false);
                f.data.pop_back();
            },
            false},
    };
    // Each case starts from a fresh valid file, so only its own change can make decodeDds refuse
    // it; a refused file must also leave the image empty.
    for (const Case& c : cases) {
        DdsFile file;
        c.change(file);
        const Bytes bytes = file.bytes();
        JX::Image image;
        EXPECT_EQ(JX::decodeDds(bytes.data(), bytes.size(), image), c.accepted) << c.name;
        EXPECT_EQ(image.empty(), !c.accepted) << c.name;
    }
}

TEST(DdsDecoder, Dxt1WithoutAlphaDrawsTheFourthEntryOpaqueBlack)
{
    DdsFile file;
    // colour 0 (blue) < colour 1 (red): three-colour mode; every index 3.
    file.data = {0x1F, 0x00, 0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF};
    const Bytes bytes = file.bytes();
    JX::Image image;
    ASSERT_TRUE(JX::decodeDds(bytes.data(), bytes.size(), image));
    EXPECT_EQ(pixelOf(image, 2, 2), (Rgba {0, 0, 0, 255}));

    // Setting the alpha bit 0x1 of the pixel-format flags turns the same index 3 transparent; the
    // second decode writes over the first result in image.
    file.formatFlags |= 0x1;
    const Bytes withAlpha = file.bytes();
    ASSERT_TRUE(JX::decodeDds(withAlpha.data(), withAlpha.size(), image));
    EXPECT_EQ(pixelOf(image, 2, 2), (Rgba {0, 0, 0, 0}));
}

TEST(DdsDecoder, Dxt5WithAlpha0NotAboveAlpha1UsesSixStepsAndTheExtremes)
{
    DdsFile file;
    file.fourCC = 0x35545844;
    // alpha 0 = 0, alpha 1 = 255; pixels 0..7 take indices 0..7, the rest 0.
    uint64_t indices = 0;
    // Each pixel's alpha index takes three bits, pixel i at bit 3i, so indices 0 to 7 fill the low
    // 24 bits and pixels 8 to 15 keep index 0.
    for (int i = 0; i < 8; ++i)
        indices |= uint64_t(i) << (3 * i);
    file.data = {0, 255};
    // The 48 index bits go out as six little-endian bytes after the two endpoints, completing the
    // 8-byte alpha half of the block.
    for (int i = 0; i < 6; ++i)
        file.data.push_back(uint8_t(indices >> (8 * i)));
    // The colour half reuses the default red DXT1 block, giving the 16 bytes a DXT5 block needs.
    file.data.insert(file.data.end(), {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0});
    const Bytes bytes = file.bytes();
    JX::Image image;
    ASSERT_TRUE(JX::decodeDds(bytes.data(), bytes.size(), image));
    // With alpha 0 not above alpha 1, indices 2 to 5 step in fifths, e.g. index 2 = (4 × 0 + 255)
    // / 5 = 51, and indices 6 and 7 are fixed at 0 and 255.
    const int expected[8] = {0, 255, 51, 102, 153, 204, 0, 255};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pixelOf(image, i % 4, i / 4).a, expected[i]) << "index " << i;
}

} // namespace
