/*
 * Decodes one 4 × 4 S3TC block. The colour half holds two 5:6:5 endpoints, expanded to 8 bits, and
 * sixteen 2-bit indices into a four-entry palette. DXT3 and DXT5 decode their colour half from
 * byte 8 on, then overwrite each pixel's alpha from the first 8 bytes.
 */
#include "render/S3tcBlocks.h"

namespace JX {

namespace {

struct Rgb {
    int r, g, b;
};

uint32_t readU16(const uint8_t* bytes)
{
    // Little-endian: bytes 0x34, 0x12 give 0x1234.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8;
}

Rgb expand565(uint32_t colour)
{
    const int r = int(colour >> 11) & 31, g = int(colour >> 5) & 63, b = int(colour) & 31;
    // Copies the high bits into the low ones so that 31 maps to 255 and 0 to 0; r = 16 gives 128 |
    // 4 = 132.
    return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
}

Rgb mix(Rgb a, int weightA, Rgb b, int weightB)
{
    // Integer division truncates: weights 2 and 1 on 255 and 0 give 170.
    const int sum = weightA + weightB;
    return {(a.r * weightA + b.r * weightB) / sum, (a.g * weightA + b.g * weightB) / sum,
        (a.b * weightA + b.b * weightB) / sum};
}

// The colour half of every block. Three-colour mode (with black or
// transparency as the fourth entry) exists only in DXT1.
void decodeColours(const uint8_t* block, bool threeColourAllowed, bool transparentBlack, uint8_t pixels[64])
{
    const uint32_t packed0 = readU16(block), packed1 = readU16(block + 2);
    const Rgb c0 = expand565(packed0), c1 = expand565(packed1);
    Rgb palette[4] = {c0, c1, {}, {}};
    int alpha[4] = {255, 255, 255, 255};
    // The packed values, not the expanded colours, choose the mode; equal endpoints take
    // three-colour mode in DXT1.
    if (packed0 > packed1 || !threeColourAllowed) {
        palette[2] = mix(c0, 2, c1, 1);
        palette[3] = mix(c0, 1, c1, 2);
    } else {
        palette[2] = mix(c0, 1, c1, 1);
        palette[3] = {0, 0, 0};
        if (transparentBlack)
            alpha[3] = 0;
    }
    for (int i = 0; i < 16; ++i) {
        // Byte 4 + row holds that row's four indices, the lowest two bits for the leftmost pixel.
        const int index = (block[4 + i / 4] >> (2 * (i % 4))) & 3;
        uint8_t* pixel = pixels + i * 4;
        pixel[0] = uint8_t(palette[index].r);
        pixel[1] = uint8_t(palette[index].g);
        pixel[2] = uint8_t(palette[index].b);
        pixel[3] = uint8_t(alpha[index]);
    }
}

} // namespace

void decodeDxt1Block(const uint8_t* block, bool withAlpha, uint8_t pixels[64])
{
    decodeColours(block, true, withAlpha, pixels);
}

void decodeDxt3Block(const uint8_t* block, uint8_t pixels[64])
{
    decodeColours(block + 8, false, false, pixels);
    for (int i = 0; i < 16; ++i) {
        const int nibble = (block[i / 2] >> (4 * (i % 2))) & 15;
        // Times 17 spreads 0..15 evenly over 0..255 (15 gives 255).
        pixels[i * 4 + 3] = uint8_t(nibble * 17);
    }
}

void decodeDxt5Block(const uint8_t* block, uint8_t pixels[64])
{
    decodeColours(block + 8, false, false, pixels);
    const int a0 = block[0], a1 = block[1];
    int palette[8] = {a0, a1};
    if (a0 > a1) {
        for (int i = 2; i < 8; ++i)
            palette[i] = ((8 - i) * a0 + (i - 1) * a1 + 3) / 7;
    } else {
        for (int i = 2; i < 6; ++i)
            palette[i] = ((6 - i) * a0 + (i - 1) * a1 + 2) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
    // The sixteen 3-bit indices fill 48 bits across bytes 2..7, little-endian.
    uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
        indices |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        pixels[i * 4 + 3] = uint8_t(palette[(indices >> (3 * i)) & 7]);
}

} // namespace JX
