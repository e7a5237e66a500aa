/*
 * Decodes the top level of a DDS image into an RGBA Image. It reads the fixed header and accepts
 * only DXT1/3/5 or uncompressed 24/32-bit data with the expected masks. It then checks any stored
 * pitch or linear size against computed ones and confirms that the buffer holds the whole top
 * level before allocating. Finally it decodes either 4×4 blocks or pixel rows. Data after the top
 * level is not read, and out changes only on success.
 */
#include "render/DdsDecoder.h"

#include "core/ByteCursor.h"
#include "render/S3tcBlocks.h"

#include <cstring>
#include <utility>

namespace JX {

namespace {

constexpr uint32_t headerSize = 124;
constexpr uint32_t pixelFormatSize = 32;

// Header flags.
constexpr uint32_t flagsRequired = 0x1007; // caps, height, width, pixel format
constexpr uint32_t flagPitch = 0x8;
constexpr uint32_t flagLinearSize = 0x80000;
constexpr uint32_t flagDepth = 0x800000;

// Pixel-format flags.
constexpr uint32_t formatAlphaPixels = 0x1;
constexpr uint32_t formatFourCC = 0x4;
constexpr uint32_t formatRgb = 0x40;

// The first character lands in the lowest byte, matching the little-endian word read from the
// file; constexpr lets the results serve as case labels.
constexpr uint32_t fourCC(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16
        | uint32_t(uint8_t(code[3])) << 24;
}

enum class DdsFormat { Dxt1, Dxt3, Dxt5, Rgb24, Rgb32 };

struct DdsHeader {
    uint32_t size, flags, height, width, pitchOrLinearSize, depth;
    uint32_t formatSize, formatFlags, fourCC, bitCount, redMask, greenMask, blueMask, alphaMask;
};

// Reads 128 bytes in file order: the 4-byte magic, seven words up to the mip count, 44 reserved
// bytes, eight pixel-format words and 20 closing bytes. The mip count is read but not used.
bool readHeader(ByteCursor& cursor, DdsHeader& header)
{
    uint32_t magic = 0, mipCount = 0;
    const bool read = cursor.readU32LE(magic) && cursor.readU32LE(header.size)
        && cursor.readU32LE(header.flags) && cursor.readU32LE(header.height) && cursor.readU32LE(header.width)
        && cursor.readU32LE(header.pitchOrLinearSize) && cursor.readU32LE(header.depth)
        && cursor.readU32LE(mipCount) && cursor.skip(11 * 4) && cursor.readU32LE(header.formatSize)
        && cursor.readU32LE(header.formatFlags) && cursor.readU32LE(header.fourCC)
        && cursor.readU32LE(header.bitCount) && cursor.readU32LE(header.redMask)
        && cursor.readU32LE(header.greenMask) && cursor.readU32LE(header.blueMask)
        && cursor.readU32LE(header.alphaMask);
    // Four caps words and a reserved word close the header.
    return read && cursor.skip(5 * 4);
}

bool hasAlphaPixels(const DdsHeader& header)
{
    return (header.formatFlags & formatAlphaPixels) != 0;
}

bool selectFormat(const DdsHeader& header, DdsFormat& format)
{
    // A set fourCC flag decides alone; the RGB masks are not consulted then.
    if (header.formatFlags & formatFourCC) {
        switch (header.fourCC) {
        case fourCC("DXT1"):
            format = DdsFormat::Dxt1;
            return true;
        case fourCC("DXT3"):
            format = DdsFormat::Dxt3;
            return true;
        case fourCC("DXT5"):
            format = DdsFormat::Dxt5;
            return true;
        default:
            return false;
        }
    }
    // The masks require red in the first byte, green in the second and blue in the third of each
    // pixel.
    if (!(header.formatFlags & formatRgb) || header.redMask != 0xFF || header.greenMask != 0xFF00
        || header.blueMask != 0xFF0000)
        return false;
    // With the alpha flag set, only 32-bit pixels with the alpha mask 0xFF000000 are accepted.
    if (hasAlphaPixels(header)) {
        if (header.alphaMask != 0xFF000000u || header.bitCount != 32)
            return false;
        format = DdsFormat::Rgb32;
        return true;
    }
    // Without the alpha flag, a 32-bit file is still read as Rgb32, and readRows sets every alpha
    // to 255.
    if (header.bitCount == 32)
        format = DdsFormat::Rgb32;
    else if (header.bitCount == 24)
        format = DdsFormat::Rgb24;
    else
        return false;
    return true;
}

bool isCompressed(DdsFormat format)
{
    return format == DdsFormat::Dxt1 || format == DdsFormat::Dxt3 || format == DdsFormat::Dxt5;
}

uint64_t bitsPerPixel(DdsFormat format)
{
    switch (format) {
    case DdsFormat::Dxt1:
        return 4;
    case DdsFormat::Dxt3:
    case DdsFormat::Dxt5:
        return 8;
    case DdsFormat::Rgb24:
        return 24;
    case DdsFormat::Rgb32:
        return 32;
    }
    return 0;
}

uint64_t roundUpTo4(uint64_t n)
{
    // Rounds up to a multiple of 4, for example 13 to 16.
    return (n + 3) & ~uint64_t(3);
}

// The pitch of one pixel row, padded to whole 32-bit words.
uint64_t rowPitch(uint64_t width, DdsFormat format)
{
    // A 5-pixel Rgb24 row is 15 bytes and is stored as 16.
    return roundUpTo4(width * bitsPerPixel(format) / 8);
}

// The stored size must be one level, or within 64 bytes of the 4/3 of a full mip chain.
bool isPlausibleLinearSize(uint64_t stored, uint64_t topLevel)
{
    // For a 1024-byte top level, the chain is 1365; a stored 1360 lies 5 away and is accepted.
    const uint64_t chain = topLevel * 4 / 3;
    const uint64_t distance = stored > chain ? stored - chain : chain - stored;
    return stored == topLevel || distance <= 64;
}

bool checkSizes(const DdsHeader& header, DdsFormat format, uint64_t width, uint64_t height)
{
    // & binds tighter than &&, so the pitch is compared only when the pitch flag is set.
    if (header.flags & flagPitch && header.pitchOrLinearSize != rowPitch(width, format))
        return false;
    // Compressed sizes use the rounded width and height: an 8×8 DXT1 image gives 64 × 4 / 8 = 32
    // bytes, which is four 8-byte blocks.
    return !(header.flags & flagLinearSize)
        || isPlausibleLinearSize(header.pitchOrLinearSize, width * height * bitsPerPixel(format) / 8);
}

size_t blockBytes(DdsFormat format)
{
    return format == DdsFormat::Dxt1 ? 8 : 16;
}

// The bytes of the top level of a width × height image as stored in the file.
size_t topLevelBytes(DdsFormat format, int width, int height)
{
    // A 5×5 DXT5 image needs 2×2 blocks of 16 bytes, which is 64 bytes.
    if (isCompressed(format))
        return size_t((width + 3) / 4) * size_t((height + 3) / 4) * blockBytes(format);
    return size_t(rowPitch(uint64_t(width), format)) * size_t(height);
}

void decodeBlock(DdsFormat format, bool withAlpha, const uint8_t* block, uint8_t pixels[64])
{
    if (format == DdsFormat::Dxt1)
        decodeDxt1Block(block, withAlpha, pixels);
    else if (format == DdsFormat::Dxt3)
        decodeDxt3Block(block, pixels);
    else
        decodeDxt5Block(block, pixels);
}

// Decodes whole blocks and keeps the part inside the image.
bool readBlocks(ByteCursor& cursor, DdsFormat format, bool withAlpha, Image& image)
{
    // Partial blocks at the right and bottom edges still occupy whole blocks in the file.
    const int blocksAcross = (image.width + 3) / 4, blocksDown = (image.height + 3) / 4;
    // One decoded block is 4×4 pixels of 4 bytes, so each of its rows takes 16 bytes.
    uint8_t pixels[64];
    for (int by = 0; by < blocksDown; ++by) {
        for (int bx = 0; bx < blocksAcross; ++bx) {
            const uint8_t* block = nullptr;
            if (!cursor.view(block, blockBytes(format)))
                return false;
            decodeBlock(format, withAlpha, block, pixels);
            // Block rows below the image's height are decoded but not copied.
            for (int row = 0; row < 4 && by * 4 + row < image.height; ++row) {
                // At the right edge only the remaining columns are copied: with width 5 and bx =
                // 1, one column.
                const int columns = image.width - bx * 4 < 4 ? image.width - bx * 4 : 4;
                std::memcpy(image.pixel(bx * 4, by * 4 + row), pixels + row * 16, size_t(columns) * 4);
            }
        }
    }
    return true;
}

bool readRows(ByteCursor& cursor, DdsFormat format, bool withAlpha, Image& image)
{
    const size_t bytesPerPixel = format == DdsFormat::Rgb24 ? 3 : 4;
    // Each row is read at its padded pitch, so the padding bytes are skipped with the row.
    const size_t pitch = rowPitch(uint64_t(image.width), format);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = nullptr;
        if (!cursor.view(row, pitch))
            return false;
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* source = row + size_t(x) * bytesPerPixel;
            uint8_t* target = image.pixel(x, y);
            // The first three bytes are copied in file order.
            std::memcpy(target, source, 3);
            target[3] = withAlpha ? source[3] : 255;
        }
    }
    return true;
}

} // namespace

bool decodeDds(const uint8_t* bytes, size_t size, Image& out)
{
    if (!bytes)
        return false;
    ByteCursor cursor(bytes, size);
    DdsHeader header {};
    DdsFormat format {};
    // The magic is not checked: the file kind comes from the name, and the header checks below are strict.
    if (!readHeader(cursor, header) || header.size != headerSize
        || (header.flags & flagsRequired) != flagsRequired || (header.flags & flagDepth && header.depth != 0)
        || header.formatSize != pixelFormatSize || !selectFormat(header, format)
        || !isAcceptableImageSize(header.width, header.height))
        return false;
    // Compressed dimensions are rounded to whole blocks before the pitch and linear-size checks.
    const uint64_t width = isCompressed(format) ? roundUpTo4(header.width) : header.width;
    const uint64_t height = isCompressed(format) ? roundUpTo4(header.height) : header.height;
    // Checked before allocating, so a short file cannot make us reserve a large picture.
    if (!checkSizes(header, format, width, height)
        || !cursor.has(topLevelBytes(format, int(header.width), int(header.height))))
        return false;
    Image image;
    // Allocation happens only after the cursor has shown that it holds the whole top level.
    if (!image.allocate(int(header.width), int(header.height)))
        return false;
    const bool withAlpha = hasAlphaPixels(header);
    const bool read = isCompressed(format) ? readBlocks(cursor, format, withAlpha, image)
                                           : readRows(cursor, format, withAlpha, image);
    if (!read)
        return false;
    // out is replaced only here; a failure anywhere above leaves it untouched.
    out = std::move(image);
    return true;
}

} // namespace JX
