/*
 * Parses a RIFF/WAVE file with one ByteCursor in three steps: the RIFF header, the "fmt " chunk,
 * then the "data" chunk that must follow it directly. Results go into a local WavData, which is
 * copied out only when all three steps succeed.
 */
#include "audio/WavData.h"

#include "core/ByteCursor.h"

#include <cstring>

namespace JX {

namespace {

constexpr size_t headerSize = 44;
constexpr size_t minimumFormatSize = 16;
constexpr uint16_t formatPcm = 1;

bool readTag(ByteCursor& cursor, const char (&tag)[5])
{
    const uint8_t* bytes = nullptr;
    return cursor.view(bytes, 4) && std::memcmp(bytes, tag, 4) == 0;
}

bool readRiffHeader(ByteCursor& cursor)
{
    uint32_t riffSize = 0;
    // readWav refuses files of 44 bytes or fewer first, so size - 8 cannot wrap.
    return readTag(cursor, "RIFF") && cursor.readU32LE(riffSize) && riffSize == cursor.size() - 8
        && readTag(cursor, "WAVE");
}

// Reads the "fmt " chunk and leaves the cursor just after it.
bool readFormat(ByteCursor& cursor, WavData& out)
{
    // chunkStart is where the chunk body begins, after its 4-byte tag and 4-byte size.
    const size_t chunkStart = cursor.position() + 8;
    uint32_t formatSize = 0;
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bits = 0;
    // The six skipped bytes are the byte rate and block alignment; the frame size is derived later
    // from channels and bits instead.
    if (!readTag(cursor, "fmt ") || !cursor.readU32LE(formatSize) || formatSize < minimumFormatSize
        || !cursor.readU16LE(format) || !cursor.readU16LE(channels) || !cursor.readU32LE(sampleRate)
        || !cursor.skip(6) || !cursor.readU16LE(bits))
        return false;
    if (format != formatPcm || (channels != 1 && channels != 2) || sampleRate == 0)
        return false;
    // Seeking by formatSize skips any extension bytes: a formatSize of 18 lands 2 bytes past the
    // 16 read.
    if (!cursor.seek(chunkStart + formatSize))
        return false;
    out.channels = channels;
    out.bitsPerSample = bits == 8 ? 8 : 16;
    out.sampleRate = sampleRate;
    return true;
}

bool readSamples(ByteCursor& cursor, WavData& out)
{
    uint32_t dataSize = 0;
    if (!readTag(cursor, "data") || !cursor.readU32LE(dataSize))
        return false;
    const size_t frameSize = static_cast<size_t>(out.channels) * (out.bitsPerSample / 8);
    // Stereo 16-bit gives frameSize 4, so a dataSize of 10 keeps 8 bytes; a dataSize of 3 gives 0
    // and is refused.
    const size_t wholeFrames = dataSize - dataSize % frameSize;
    // The whole declared dataSize must lie inside the file, though only wholeFrames bytes are
    // used.
    if (wholeFrames == 0 || !cursor.view(out.samples, dataSize))
        return false;
    out.size = wholeFrames;
    return true;
}

} // namespace

bool readWav(const uint8_t* bytes, size_t size, WavData& out)
{
    // Null bytes, or a file no longer than the 44-byte header, are refused before any read.
    if (!bytes || size <= headerSize)
        return false;
    ByteCursor cursor(bytes, size);
    WavData read;
    if (!readRiffHeader(cursor) || !readFormat(cursor, read) || !readSamples(cursor, read))
        return false;
    out = read;
    return true;
}

} // namespace JX
