// ImageScaler and its three algorithms: resampling RGBA images by doubling or
// nearest sample (Simple), shrinking by box averaging (BoxAvg), and placing an
// image into a larger transparent one (Crop). A scaler is a short-lived stack
// object used by the texture loader; single-threaded.
#pragma once

#include "render/Image.h"

namespace JX {

class ImageScaler {
public:
    ImageScaler() = default;
    ImageScaler(const ImageScaler&) = delete;
    ImageScaler& operator=(const ImageScaler&) = delete;
    virtual ~ImageScaler() = default;

    // Scales source into destination at width × height. A destination without
    // pixels is allocated (and released again on failure); one with pixels
    // must already have that size. False for an empty source or size.
    bool scale(Image& destination, int width, int height, const Image& source);

    // Destination size over source size after the last call; the crop replaces
    // them by the texture-coordinate scale of the padded image.
    float ratioX() const { return ratioX_; }
    float ratioY() const { return ratioY_; }

protected:
    virtual bool process() = 0;

    // The source pixel nearest to destination pixel (x, y).
    const uint8_t* nearestSample(int x, int y) const;
    int sampleColumn(int x) const;
    int sampleRow(int y) const;

    const Image* source_ = nullptr;
    Image* destination_ = nullptr;
    float ratioX_ = 1.0f;
    float ratioY_ = 1.0f;
    float inverseRatioX_ = 1.0f;
    float inverseRatioY_ = 1.0f;
};

// Exact doubling copies each pixel into a 2 × 2 block; any other size takes nearest samples.
class ImageScaler_Simple : public ImageScaler {
protected:
    bool process() override;
};

// Each destination pixel averages a box of source pixels (at least 2 × 2,
// clipped at the edges, at most 255 of them) plus its nearest sample.
class ImageScaler_BoxAvg : public ImageScaler {
protected:
    bool process() override;
};

// Copies the source into the top-left corner of a transparent destination and
// leaves behind the ratios that map coordinate 1.0 onto the centre of the last copied texel.
class ImageScaler_Crop : public ImageScaler {
protected:
    bool process() override;
};

} // namespace JX
