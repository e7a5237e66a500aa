// ByteCursor: bounds-checked reading over a span of outside bytes. Every
// reader of a file or reply goes through it, so no size, count or index taken
// from the input is trusted. A read past the end fails, sets the failed flag
// and leaves its output untouched. Stack object; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace JX {

class ByteCursor {
public:
    ByteCursor(const void* bytes, size_t size) : bytes_(static_cast<const uint8_t*>(bytes)), size_(size) {}

    size_t size() const { return size_; }
    size_t position() const { return position_; }
    size_t remaining() const { return size_ - position_; }
    bool atEnd() const { return position_ >= size_; }
    bool failed() const { return failed_; }
    const uint8_t* current() const { return bytes_ + position_; }

    bool readU8(uint8_t& out);
    bool readU16LE(uint16_t& out);
    bool readU32LE(uint32_t& out);
    bool readU64LE(uint64_t& out);
    bool readS32LE(int32_t& out);
    bool readS64LE(int64_t& out);
    bool readF32LE(float& out);
    bool readF64LE(double& out);
    [[nodiscard]] bool readBytes(void* out, size_t n);
    // Points at the next n bytes without copying them.
    bool view(const uint8_t*& out, size_t n);
    bool skip(size_t n);
    bool seek(size_t position);
    bool has(size_t n) const { return n <= remaining(); }

private:
    bool take(size_t n);

    const uint8_t* bytes_;
    size_t size_;
    size_t position_ = 0;
    bool failed_ = false;
};

} // namespace JX
