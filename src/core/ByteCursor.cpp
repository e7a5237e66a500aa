/*
 * Every read, view and skip passes through take, which checks the count before the position moves,
 * so a failed call leaves the position and the caller's output unchanged. The failed flag is
 * sticky, so a parser can read a run of fields and test it once.
 */
#include "core/ByteCursor.h"

#include <cstring>

namespace JX {

bool ByteCursor::take(size_t n)
{
    // Comparing n with remaining() rather than adding it to position_ keeps a huge count from the
    // input from wrapping around.
    if (failed_ || n > remaining()) {
        failed_ = true;
        return false;
    }
    return true;
}

bool ByteCursor::readBytes(void* out, size_t n)
{
    if (!take(n))
        return false;
    // memcpy with a null pointer is undefined even for zero bytes, so a zero count copies nothing.
    if (n)
        std::memcpy(out, bytes_ + position_, n);
    position_ += n;
    return true;
}

bool ByteCursor::view(const uint8_t*& out, size_t n)
{
    if (!take(n))
        return false;
    out = bytes_ + position_;
    position_ += n;
    return true;
}

bool ByteCursor::skip(size_t n)
{
    if (!take(n))
        return false;
    position_ += n;
    return true;
}

bool ByteCursor::seek(size_t position)
{
    if (failed_ || position > size_) {
        failed_ = true;
        return false;
    }
    position_ = position;
    return true;
}

namespace {

template <typename T>
bool readLittleEndian(ByteCursor& cursor, T& out)
{
    uint8_t bytes[sizeof(T)];
    if (!cursor.readBytes(bytes, sizeof(T)))
        return false;
    T value = 0;
    // Walks from the last byte down, so the bytes {0x34, 0x12} give 0x1234.
    for (size_t i = sizeof(T); i-- > 0;)
        value = static_cast<T>((value << 8) | bytes[i]);
    out = value;
    return true;
}

template <typename Out, typename Bits>
bool readAs(ByteCursor& cursor, Out& out)
{
    Bits bits;
    if (!readLittleEndian(cursor, bits))
        return false;
    // Copying the unsigned bits keeps the exact pattern: 0xFFFFFFFF read as int32_t is -1.
    std::memcpy(&out, &bits, sizeof(out));
    return true;
}

} // namespace

bool ByteCursor::readU8(uint8_t& out)
{
    return readBytes(&out, 1);
}
bool ByteCursor::readU16LE(uint16_t& out)
{
    return readLittleEndian(*this, out);
}
bool ByteCursor::readU32LE(uint32_t& out)
{
    return readLittleEndian(*this, out);
}
bool ByteCursor::readU64LE(uint64_t& out)
{
    return readLittleEndian(*this, out);
}
bool ByteCursor::readS32LE(int32_t& out)
{
    return readAs<int32_t, uint32_t>(*this, out);
}
bool ByteCursor::readS64LE(int64_t& out)
{
    return readAs<int64_t, uint64_t>(*this, out);
}
bool ByteCursor::readF32LE(float& out)
{
    return readAs<float, uint32_t>(*this, out);
}
bool ByteCursor::readF64LE(double& out)
{
    return readAs<double, uint64_t>(*this, out);
}

} // namespace JX
