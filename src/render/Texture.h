// Texture: an OpenGL texture built from a PNG, JPEG or DDS file with the load
// options of its resource entry (filter, wrap, premultiplication, scaling, a
// manipulator). Its mipmap levels are made on the processor and uploaded one by one.
// It keeps no pixels and is rebuilt from its file when its name
// is lost. While the game's picture loader is on, a PNG file's size is read at
// once and its pixels come later: uploaded in a frame's slice when decoded, or at
// once when the texture is bound before. Reference counted; main thread only.
#pragma once

#include "render/DetailLevels.h"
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
    // Loaded: it has its name, or its pixels are on their way (the name comes with them).
    bool isValid() const override { return name_ != 0 || pending_ != nullptr; }
    void setParameters(const ResourceParameters& parameters) override;

    // Decodes the file by its type and uploads it; false when it cannot be decoded or no name could be had.
    // With the picture loader on, a PNG file whose header reads is handed to it instead; before
    // the drawing context exists nothing else can be loaded (false).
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
    // Binds the texture for drawing a parallelogram (through the current matrices, see
    // RAL::texelsPerPixel) from origin along alongU and alongV that shows uSpan × vSpan of its
    // texture coordinates. Where no pixel is minified OpenGL samples a mipmapped texture with
    // its magnification filter alone, so for such a draw it is bound with that filter: the same
    // pixels, without the level-of-detail work that costs a software renderer dearly. bind()
    // keeps the loaded filter.
    void bindForQuad(const float origin[2], const float alongU[2], const float alongV[2], float uSpan, float vSpan);

    RAL::TextureFilter filter() const { return filter_; }
    RAL::TextureWrap wrap() const { return wrap_; }
    bool hasMipmaps() const { return mipmaps_; }
    int upscaleFactor() const { return upscale_; }
    int downscaleDivisor() const { return downscale_; }
    uint32_t manipulatorId() const { return manipulatorId_; }
    // The level of the picture's mipmaps that a mipmapped texture keeps as its finest, for the
    // next upload (0: the picture itself; beyond the last: the 1 × 1 level). Texture
    // coordinates stay the same; the levels above are never uploaded. Only tests set it; the
    // game's textures leave out levels by the window ("largest_scale").
    void setFirstLevel(int level) { firstLevel_ = level; }
    // The picture's mipmap level the texture holds as its finest: the first level, or a coarser
    // one when the window never samples the finer (the res.xml parameter "largest_scale", see
    // DetailLevels).
    int finestLevel() const { return finestLevel_; }
    // True when the window has changed so that its pixels (or those on their way) leave out
    // other levels than the window lets go: it grew, and draws would sample a level they lack,
    // or it shrank, and they hold finer levels no draw samples (pixels on their way are cut to
    // the window's levels at their upload, so only a lack counts for them). Loading the file again gives it
    // the levels the window samples, and the texture as it is stays drawn until the picture
    // loader has the new pixels.
    bool wantsOtherLevels() const;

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

protected:
    // Binds the name, mapping 0..1 onto the used part of a padded texture; a picture still
    // waiting for its turn in the loader's slices is finished first, as its pixels are needed now.
    void bindName();
    // Binds the texture with the filter it was uploaded with.
    void bindAsUploaded();

private:
    void applyFilter(uint32_t valueHash);
    // Sets the bound texture's filter unless it has it already.
    void useFilter(RAL::TextureFilter filter);
    // Hands a PNG file to the picture loader; false when it takes the usual way.
    bool deferLoad(int fileType, const uint8_t* bytes, size_t size);
    void cancelPendingPicture();
    // The steps after decoding: premultiply, upscale, manipulate, then upload.
    bool build(int fileType, Image& image);
    // The steps after premultiplying and upscaling.
    bool finishBuild(Image& image);
    // What the upload of a width × height picture needs, with the options and the window as they are now.
    TextureShape shape(int width, int height) const;
    // The levels a width × height picture with these options may leave out on the window as it is now.
    int droppableLevels(int width, int height) const;
    static DetailLevels::Sampling sampling(RAL::TextureFilter filter);
    bool upload(Image& image);
    // Takes a new name for a picture with fewer levels than the one it replaces (a coarser one),
    // so that no level of the old chain stays in the driver's storage; the old name goes.
    void renewName();
    // Uploads the levels (when mipmapped, from the first level on, or from the level leaveOut
    // of an unpadded picture when that is coarser) with the options as they are now.
    void uploadPicture(const PreparedPicture& picture, int leaveOut);

    uint32_t resourceId_;
    int width_ = 0;
    int height_ = 0;
    int depth_ = 0;
    RAL::TextureFilter filter_ = RAL::TextureFilter::Bilinear;
    RAL::TextureWrap wrap_ = RAL::TextureWrap::ClampToEdge;
    float coordinateScale_[3] = {1.0f, 1.0f, 1.0f};
    // Texels of the uploaded picture across 0..1 of its texture coordinates.
    int texelsWide_ = 0;
    int texelsHigh_ = 0;
    // The filter and mipmaps of the last upload (a manipulator may have changed them) and the
    // filter the texture has now.
    RAL::TextureFilter uploadedFilter_ = RAL::TextureFilter::Bilinear;
    bool uploadedMipmaps_ = false;
    RAL::TextureFilter currentFilter_ = RAL::TextureFilter::Bilinear;
    bool padded_ = false;
    bool mipmaps_ = false;
    bool premultiplied_ = false;
    int upscale_ = 0;
    int downscale_ = 1;
    int firstLevel_ = 0;
    int finestLevel_ = 0;
    // The levels the load of the pixels held (or on their way) asked to leave out for the window.
    int shapedLevels_ = 0;
    // The number of levels uploaded.
    int uploadedLevels_ = 0;
    // The largest scale of the made size any draw shows the picture at; 0 when not declared.
    float largestScale_ = 0.0f;
    uint32_t manipulatorId_ = 0;
    std::shared_ptr<PictureLoad> pending_;
};

} // namespace JX
