// MipChain: the mipmap levels of an image, finest first, down to 1 × 1, made on the
// processor and uploaded level by level, so that no driver builds them (a software
// renderer compiles code to do that). Each texel of a smaller level is one bilinear sample
// of the level above at the texel's centre, with 8-bit weights and rounding, as Mesa's
// software renderer makes its own levels. RGBA (four bytes a texel) or one-byte images.
// Owned by value by whoever uploads it; one thread at a time.
#pragma once

#include "render/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace JX {

struct MipLevel {
    int width = 0;
    int height = 0;
    const uint8_t* texels = nullptr;
};

class MipChain {
public:
    // Levels of the largest picture the engine holds (8192 texels a side) and more.
    static constexpr int maxLevels = 16;

    MipChain() = default;
    // The moved-from chain is empty.
    MipChain(MipChain&& other) noexcept;
    MipChain& operator=(MipChain&& other) noexcept;
    MipChain(const MipChain&) = delete;
    MipChain& operator=(const MipChain&) = delete;

    // The number of levels of a width × height image, down to 1 × 1.
    static int levelCountOf(int width, int height);

    // Takes width × height texels of `channels` bytes (1 or 4) as level 0 and, with mipmaps,
    // makes every smaller level. False, and empty, for a size the engine does not hold, another
    // channel count or when memory ran out.
    [[nodiscard]] bool build(std::unique_ptr<uint8_t[]> base, int width, int height, int channels, bool mipmaps);
    // The same with an RGBA image's pixels, which it takes.
    [[nodiscard]] bool build(Image& image, bool mipmaps);
    void reset();

    bool empty() const { return count_ == 0; }
    int levelCount() const { return count_; }
    const MipLevel& level(int index) const { return levels_[index]; }
    // Bytes of all levels together.
    size_t byteCount() const;

    // Uploads up to `count` levels from `first` on (clamped to the last) to the bound texture
    // as its levels 0, 1, …; the texture's size is then that of level `first`.
    void upload(int first, int count = maxLevels) const;

private:
    std::unique_ptr<uint8_t[]> base_;
    std::unique_ptr<uint8_t[]> smaller_;
    MipLevel levels_[maxLevels];
    int count_ = 0;
    int channels_ = 0;
};

} // namespace JX
