#include "render/MipChain.h"

#include "render/RAL.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

namespace JX {

namespace {

// Where one texel of a smaller level samples its axis of the level above: the two texels
// and the second one's weight in 256ths.
struct Tap {
    int first;
    int second;
    int weight;
};

// The sample positions along one axis. Halving puts every sample halfway between two texels.
// Otherwise the position at the centre of texel i is 0.5 / n + i / n of the axis in single
// precision, times the texels above, in 8-bit fixed point rounded to the nearest: the same
// arithmetic as the renderer's, so that the rare positions that round either way round alike
// (this file is built without fused multiply-adds for that reason).
void placeTaps(int source, int destination, Tap* taps)
{
    if (source == 2 * destination) {
        for (int i = 0; i < destination; ++i)
            taps[i] = {2 * i, 2 * i + 1, 128};
        return;
    }
    const float step = 1.0f / float(destination);
    const float start = 0.5f * step;
    for (int i = 0; i < destination; ++i) {
        const float at = start + step * float(i);
        const int fixed = int(std::lrint(at * float(source) * 256.0f)) - 128;
        const int first = std::clamp(fixed >> 8, 0, source - 1);
        taps[i] = {first, std::min(first + 1, source - 1), fixed & 255};
    }
}

int lerp(int from, int to, int weight)
{
    return from + (((to - from) * weight + 128) >> 8);
}

// The average of each byte of a and b, a half rounded up: what a sample halfway between two
// texels gives.
uint32_t averageBytes(uint32_t a, uint32_t b)
{
    return (a | b) - (((a ^ b) & 0xFEFEFEFEu) >> 1);
}

uint32_t texelAt(const uint8_t* row, int x)
{
    uint32_t texel = 0;
    std::memcpy(&texel, row + size_t(x) * 4, 4);
    return texel;
}

// A level of an RGBA level whose sides both halve: the same samples as sampleLevel, four bytes
// at a time.
void halveLevel(const MipLevel& above, const MipLevel& level, uint8_t* out)
{
    const size_t stride = size_t(above.width) * 4;
    for (int y = 0; y < level.height; ++y) {
        const uint8_t* upper = above.texels + size_t(2 * y) * stride;
        const uint8_t* lower = upper + stride;
        for (int x = 0; x < level.width; ++x) {
            const uint32_t top = averageBytes(texelAt(upper, 2 * x), texelAt(upper, 2 * x + 1));
            const uint32_t bottom = averageBytes(texelAt(lower, 2 * x), texelAt(lower, 2 * x + 1));
            const uint32_t texel = averageBytes(top, bottom);
            std::memcpy(out, &texel, 4);
            out += 4;
        }
    }
}

// One level from the level above: across each row first, then between the two rows.
void sampleLevel(const MipLevel& above, const MipLevel& level, uint8_t* out, int channels, Tap* columns, Tap* rows)
{
    if (channels == 4 && above.width == 2 * level.width && above.height == 2 * level.height) {
        halveLevel(above, level, out);
        return;
    }
    placeTaps(above.width, level.width, columns);
    placeTaps(above.height, level.height, rows);
    const size_t stride = size_t(above.width) * size_t(channels);
    for (int y = 0; y < level.height; ++y) {
        const uint8_t* upper = above.texels + size_t(rows[y].first) * stride;
        const uint8_t* lower = above.texels + size_t(rows[y].second) * stride;
        const int rowWeight = rows[y].weight;
        for (int x = 0; x < level.width; ++x) {
            const size_t left = size_t(columns[x].first) * size_t(channels);
            const size_t right = size_t(columns[x].second) * size_t(channels);
            const int weight = columns[x].weight;
            for (int c = 0; c < channels; ++c) {
                const int top = lerp(upper[left + c], upper[right + c], weight);
                const int bottom = lerp(lower[left + c], lower[right + c], weight);
                *out++ = uint8_t(lerp(top, bottom, rowWeight));
            }
        }
    }
}

} // namespace

MipChain::MipChain(MipChain&& other) noexcept
{
    *this = std::move(other);
}

MipChain& MipChain::operator=(MipChain&& other) noexcept
{
    if (this == &other)
        return *this;
    base_ = std::move(other.base_);
    smaller_ = std::move(other.smaller_);
    std::copy(std::begin(other.levels_), std::end(other.levels_), std::begin(levels_));
    count_ = other.count_;
    channels_ = other.channels_;
    other.reset();
    return *this;
}

int MipChain::levelCountOf(int width, int height)
{
    int count = 1;
    for (; width > 1 || height > 1; ++count) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
    return count;
}

bool MipChain::build(std::unique_ptr<uint8_t[]> base, int width, int height, int channels, bool mipmaps)
{
    reset();
    if (!base || !isAcceptableImageSize(width, height) || (channels != 1 && channels != 4))
        return false;
    const int count = mipmaps ? levelCountOf(width, height) : 1;
    levels_[0] = {width, height, base.get()};
    size_t smallerBytes = 0;
    for (int i = 1; i < count; ++i) {
        levels_[i].width = std::max(1, levels_[i - 1].width / 2);
        levels_[i].height = std::max(1, levels_[i - 1].height / 2);
        smallerBytes += size_t(levels_[i].width) * size_t(levels_[i].height) * size_t(channels);
    }
    if (count > 1) {
        const size_t tapCount = size_t(levels_[1].width) + size_t(levels_[1].height);
        const std::unique_ptr<Tap[]> taps(new (std::nothrow) Tap[tapCount]);
        smaller_.reset(new (std::nothrow) uint8_t[smallerBytes]);
        if (!taps || !smaller_) {
            reset();
            return false;
        }
        uint8_t* at = smaller_.get();
        for (int i = 1; i < count; ++i) {
            levels_[i].texels = at;
            sampleLevel(levels_[i - 1], levels_[i], at, channels, taps.get(), taps.get() + levels_[1].width);
            at += size_t(levels_[i].width) * size_t(levels_[i].height) * size_t(channels);
        }
    }
    base_ = std::move(base);
    count_ = count;
    channels_ = channels;
    return true;
}

bool MipChain::build(Image& image, bool mipmaps)
{
    const int width = image.width;
    const int height = image.height;
    image.width = image.height = 0;
    return build(std::move(image.pixels), width, height, 4, mipmaps);
}

void MipChain::reset()
{
    base_.reset();
    smaller_.reset();
    for (MipLevel& level : levels_)
        level = MipLevel {};
    count_ = 0;
    channels_ = 0;
}

size_t MipChain::byteCount() const
{
    size_t bytes = 0;
    for (int i = 0; i < count_; ++i)
        bytes += size_t(levels_[i].width) * size_t(levels_[i].height) * size_t(channels_);
    return bytes;
}

void MipChain::upload(int first, int count) const
{
    if (empty())
        return;
    first = std::clamp(first, 0, count_ - 1);
    const int end = std::min(count_, first + std::max(count, 0));
    const RAL::PixelFormat format = channels_ == 4 ? RAL::PixelFormat::RGBA : RAL::PixelFormat::Alpha;
    for (int i = first; i < end; ++i) {
        const MipLevel& level = levels_[i];
        RAL::texImage2D(format, level.width, level.height, RAL::PixelType::UnsignedByte, level.texels, i - first);
    }
}

} // namespace JX
