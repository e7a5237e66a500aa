// Texture: an OpenGL texture built from a PNG, JPEG or DDS file with the load
// options of its resource entry (filter, wrap, premultiplication, scaling, a
// manipulator). It keeps no pixels and is rebuilt from its file when its name
// is lost. While the game's picture loader is on, a PNG file's size is read at
// once and its pixels come later: uploaded in a frame's slice when decoded, or at
// once when the texture is bound before. Reference counted; main thread only.
#pragma once

#include "render/GLObject.h"
#include "render/PictureLoader.h"
#include "render/RAL.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace JX {

class FileData;

class Texture : public GLObject, private PendingUpload {
public:
    explicit Texture(uint32_t resourceId)
        : resourceId_(resourceId)
    {
    }
    ~Texture() override;

    void releaseDeviceData() override;
    bool create() override;
    void setParameters(const ResourceParameters& parameters) override;

    // Decodes the file by its type and uploads it; false when it cannot be decoded or no name could be had.
    // With the picture loader on, a PNG file whose header reads is handed to it instead.
    [[nodiscard]] bool load(const FileData& file);
    // The same for bytes of a given FileType.
    [[nodiscard]] bool load(int fileType, const uint8_t* bytes, size_t size);
    // Uploads a picture made in memory (straight alpha) with the same steps; the image may be changed.
    [[nodiscard]] bool load(Image& image);

    uint32_t resourceId() const { return resourceId_; }
    // The image size drawing code lays out: after the upscale, before padding and downscaling.
    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    bool isPremultiplied() const { return premultiplied_; }
    bool isPadded() const { return padded_; }
    // Maps 0..1 of the image onto the used part of a padded texture.
    const float* textureCoordinateScale() const { return coordinateScale_; }

    RAL::TextureFilter filter() const { return filter_; }
    RAL::TextureWrap wrap() const { return wrap_; }
    bool hasMipmaps() const { return mipmaps_; }
    int upscaleFactor() const { return upscale_; }
    int downscaleDivisor() const { return downscale_; }
    uint32_t manipulatorId() const { return manipulatorId_; }

    // True while the pixels are still on their way from the picture loader.
    bool isPicturePending() const { return pending_ != nullptr; }
    // True when they have come and wait for their upload.
    bool isReadyToUpload() const override;
    // Uploads the pixels that are on their way, waiting for them or decoding them here when
    // needed. The name goes when they cannot be decoded (nothing is drawn).
    void completeLoad() override;

    // Manipulators may change these; what they set applies to the upload in progress only.
    void setFilter(RAL::TextureFilter filter) { filter_ = filter; }
    void setWrap(RAL::TextureWrap wrap) { wrap_ = wrap; }
    void setMipmaps(bool on) { mipmaps_ = on; }
    void setDownscaleDivisor(int divisor) { downscale_ = divisor; }

private:
    void applyFilter(uint32_t valueHash);
    // Hands a PNG file to the picture loader; false when it takes the usual way.
    bool deferLoad(int fileType, const uint8_t* bytes, size_t size);
    void cancelPendingPicture();
    // The steps after decoding: premultiply, upscale, manipulate, then upload.
    bool build(int fileType, Image& image);
    // The steps after premultiplying and upscaling.
    bool finishBuild(Image& image);
    bool upload(Image& image);

    uint32_t resourceId_;
    int width_ = 0;
    int height_ = 0;
    int depth_ = 0;
    RAL::TextureFilter filter_ = RAL::TextureFilter::Bilinear;
    RAL::TextureWrap wrap_ = RAL::TextureWrap::ClampToEdge;
    float coordinateScale_[3] = {1.0f, 1.0f, 1.0f};
    bool padded_ = false;
    bool mipmaps_ = false;
    bool premultiplied_ = false;
    int upscale_ = 0;
    int downscale_ = 1;
    uint32_t manipulatorId_ = 0;
    std::shared_ptr<PictureLoad> pending_;
};

} // namespace JX
