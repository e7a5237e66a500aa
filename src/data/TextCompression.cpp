#include "data/TextCompression.h"

#include "core/ByteCursor.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace JX {

namespace {

constexpr size_t groupItems = 8;
constexpr size_t minMatch = 3;
constexpr size_t maxMatch = 66;
constexpr size_t maxDistance = 0x3FF;
// A group is a control byte and at most eight two-byte references.
constexpr size_t maxGroupBytes = 1 + groupItems * 2;
// Two stream bytes expand to at most maxMatch output bytes.
constexpr size_t maxExpansion = maxMatch / 2;

struct Match {
    size_t length = 0;
    size_t distance = 0;
};

// Recent positions by a hash of the three bytes found there.
class PositionTable {
public:
    Match find(const uint8_t* text, size_t position)
    {
        const uint8_t* current = text + position;
        const uint8_t index = static_cast<uint8_t>(
            static_cast<uint8_t>(current[0] + 13) ^ static_cast<uint8_t>(current[1] - 13) ^ current[2]);
        const uint16_t here = static_cast<uint16_t>(position);
        const size_t distance = static_cast<uint16_t>(here - recent_[index]) & maxDistance;
        recent_[index] = here;
        if (distance == 0 || distance > position)
            return {};
        const uint8_t* candidate = current - distance;
        if (std::memcmp(candidate, current, minMatch) != 0)
            return {};
        size_t length = minMatch;
        while (length < maxMatch && candidate[length] == current[length])
            ++length;
        return {length, distance};
    }

private:
    uint16_t recent_[256] = {};
};

// Writes the stream for the text; returns its length, or size when the
// stream would not be shorter than the text (nothing is then written).
size_t compressStream(const uint8_t* text, size_t size, uint8_t* stream)
{
    PositionTable table;
    size_t written = 0;
    size_t control = 0;
    size_t item = groupItems;
    size_t position = 0;
    while (position < size) {
        if (item == groupItems) {
            // Giving up here keeps the stream below size even after a full group.
            if (written + maxGroupBytes >= size)
                return size;
            control = written++;
            stream[control] = 0;
            item = 0;
        }
        const Match match = position + maxMatch <= size ? table.find(text, position) : Match {};
        if (match.length) {
            stream[control] |= static_cast<uint8_t>(1u << item);
            stream[written++] = static_cast<uint8_t>((match.length - minMatch) << 2 | match.distance >> 8);
            stream[written++] = static_cast<uint8_t>(match.distance);
            position += match.length;
        } else {
            stream[written++] = text[position++];
        }
        ++item;
    }
    return written < size ? written : size;
}

// Expands the stream into out (room for limit bytes); stops early at the end
// of the stream or at a reference to before the start. Returns the bytes produced.
size_t expandStream(ByteCursor& in, uint8_t* out, size_t limit)
{
    size_t produced = 0;
    uint8_t control = 0;
    while (produced < limit && in.readU8(control)) {
        for (size_t item = 0; item < groupItems && produced < limit; ++item) {
            if (!(control >> item & 1)) {
                if (!in.readU8(out[produced]))
                    return produced;
                ++produced;
                continue;
            }
            uint8_t b1 = 0;
            uint8_t b2 = 0;
            if (!in.readU8(b1) || !in.readU8(b2))
                return produced;
            const size_t distance = static_cast<size_t>(b1 & 3) << 8 | b2;
            if (distance == 0 || distance > produced)
                return produced;
            const size_t end = produced + std::min(static_cast<size_t>(b1 >> 2) + minMatch, limit - produced);
            // Byte by byte: a reference may overlap the bytes it produces.
            for (; produced < end; ++produced)
                out[produced] = out[produced - distance];
        }
    }
    return produced;
}

void writeHeader(uint8_t* body, size_t size)
{
    body[0] = body[1] = body[2] = 0;
    for (size_t i = 0; i < 4; ++i)
        body[3 + i] = static_cast<uint8_t>(size >> (8 * i));
}

} // namespace

bool compressBody(const uint8_t* text, size_t size, TString& body)
{
    TString out;
    if (size > maxUncompressedSize || !out.reserve(compressedHeaderSize + size))
        return false;
    auto* bytes = reinterpret_cast<uint8_t*>(out.buffer());
    writeHeader(bytes, size);
    size_t streamSize = compressStream(text, size, bytes + compressedHeaderSize);
    if (streamSize == size && size > 0)
        std::memcpy(bytes + compressedHeaderSize, text, size);
    out.setLength(compressedHeaderSize + streamSize);
    body = std::move(out);
    return true;
}

bool decompressBody(const uint8_t* body, size_t size, TString& text)
{
    ByteCursor in(body, size);
    uint32_t length = 0;
    if (!in.skip(3) || !in.readU32LE(length)) {
        text.clear();
        return true;
    }
    if (length > maxUncompressedSize)
        return false;
    TString out;
    if (in.remaining() >= length) {
        // Stored as is.
        out.assign(reinterpret_cast<const char*>(in.current()), length);
        if (out.length() != length)
            return false;
    } else {
        const size_t limit = std::min(static_cast<size_t>(length), in.remaining() * maxExpansion);
        if (limit > 0 && !out.reserve(limit))
            return false;
        out.setLength(expandStream(in, reinterpret_cast<uint8_t*>(out.buffer()), limit));
    }
    text = std::move(out);
    return true;
}

} // namespace JX
