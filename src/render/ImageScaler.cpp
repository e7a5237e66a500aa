/*
 * Implements the scaler base and its three algorithms. scale() checks the sizes, allocates the
 * destination if it is empty and fills in the forward and inverse ratios. It then runs the
 * subclass's process() with source_ and destination_ pointing at the two images, and clears both
 * pointers afterwards. The sampling helpers are only valid while process() runs.
 */
#include "render/ImageScaler.h"

#include <algorithm>
#include <cstring>

namespace JX {

bool ImageScaler::scale(Image& destination, int width, int height, const Image& source)
{
    // Scaling an image into itself is refused, because process() would read pixels it has already
    // overwritten.
    if (source.empty() || &destination == &source)
        return false;
    if (source.pixelCount() == 0 || width <= 0 || height <= 0)
        return false;
    // Remembered so that a failed process() only releases pixels this call allocated, never a
    // caller's buffer.
    const bool allocated = destination.empty();
    if (allocated && !destination.allocate(width, height))
        return false;
    if (destination.width != width || destination.height != height)
        return false;
    source_ = &source;
    destination_ = &destination;
    ratioX_ = float(width) / float(source.width);
    ratioY_ = float(height) / float(source.height);
    // The inverse ratios map destination coordinates back to the source for the sampling helpers
    // and for BoxAvg's box size.
    inverseRatioX_ = float(source.width) / float(width);
    inverseRatioY_ = float(source.height) / float(height);
    const bool done = process();
    if (!done && allocated)
        destination.reset();
    // Cleared so that the helpers never use images that may not outlive this call.
    source_ = nullptr;
    destination_ = nullptr;
    return done;
}

int ImageScaler::sampleColumn(int x) const
{
    // Rounds to the nearest column and clamps to the last one. Example: a 3-wide source scaled to
    // 2 has an inverse ratio of 1.5, so x = 1 gives int(2.0) = 2, which is clamped to 2.
    return std::min(int(float(x) * inverseRatioX_ + 0.5f), source_->width - 1);
}

int ImageScaler::sampleRow(int y) const
{
    return std::min(int(float(y) * inverseRatioY_ + 0.5f), source_->height - 1);
}

const uint8_t* ImageScaler::nearestSample(int x, int y) const
{
    return source_->pixel(sampleColumn(x), sampleRow(y));
}

bool ImageScaler_Simple::process()
{
    Image& target = *destination_;
    const Image& source = *source_;
    // Exact doubling uses x / 2 because rounding would shift the blocks: with an inverse ratio of
    // 0.5, x = 1 gives int(1.0) = 1 instead of 0.
    const bool doubling = target.width == source.width * 2 && target.height == source.height * 2;
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            const uint8_t* sample = doubling ? source.pixel(x / 2, y / 2) : nearestSample(x, y);
            std::memcpy(target.pixel(x, y), sample, 4);
        }
    }
    return true;
}

bool ImageScaler_BoxAvg::process()
{
    constexpr int maxBoxPixels = 255;
    Image& target = *destination_;
    const Image& source = *source_;
    // Example: shrinking a 100-wide source to 25 gives an inverse ratio of 4, a box 4 wide, and x
    // = 3 starts the box at column int(12.5) = 12.
    const int boxWidth = std::max(2, int(inverseRatioX_ + 0.5f));
    const int boxHeight = std::max(2, int(inverseRatioY_ + 0.5f));
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            const int left = sampleColumn(x), top = sampleRow(y);
            const int right = std::min(left + boxWidth, source.width);
            const int bottom = std::min(top + boxHeight, source.height);
            unsigned sums[4] = {0, 0, 0, 0};
            unsigned count = 0;
            // The cap of 255 pixels plus the extra sample keeps each sum at or below 256 × 255,
            // and the count above zero.
            for (int row = top; row < bottom && count < maxBoxPixels; ++row) {
                for (int column = left; column < right && count < maxBoxPixels; ++column, ++count) {
                    const uint8_t* pixel = source.pixel(column, row);
                    for (int channel = 0; channel < 4; ++channel)
                        sums[channel] += pixel[channel];
                }
            }
            // The nearest sample is added once more on top of the box, so it carries extra weight
            // in the average.
            const uint8_t* extra = nearestSample(x, y);
            for (int channel = 0; channel < 4; ++channel)
                sums[channel] += extra[channel];
            ++count;
            uint8_t* out = target.pixel(x, y);
            for (int channel = 0; channel < 4; ++channel)
                out[channel] = uint8_t(sums[channel] / count);
        }
    }
    return true;
}

bool ImageScaler_Crop::process()
{
    Image& target = *destination_;
    const Image& source = *source_;
    // Zeroing first leaves every uncopied pixel transparent black.
    std::memset(target.pixels.get(), 0, target.byteCount());
    const int columns = std::min(source.width, target.width);
    const int rows = std::min(source.height, target.height);
    for (int y = 0; y < rows; ++y)
        std::memcpy(target.pixel(0, y), source.pixel(0, y), size_t(columns) * 4);
    // Example: a 100-wide source in a 128-wide target gives 128 / 99.5, and coordinate 1.0 scaled
    // by 99.5 / 128 lands on the centre of column 99.
    ratioX_ = float(target.width) / (float(columns) - 0.5f);
    ratioY_ = float(target.height) / (float(rows) - 0.5f);
    return true;
}

} // namespace JX
