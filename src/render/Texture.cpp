#include "render/Texture.h"

#include "core/KeepValue.h"
#include "core/NameHash.h"
#include "data/FileData.h"
#include "data/Resource.h"
#include "render/Image.h"
#include "render/ImageDecoder.h"
#include "render/LevelCheck.h"
#include "render/PngDecoder.h"
#include "render/TextureManipulator.h"
#include "render/TextureSizing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace JX {

Texture::~Texture()
{
    releaseDeviceData();
}

void Texture::releaseDeviceData()
{
    cancelPendingPicture();
    if (name_ != 0)
        RAL::deleteTextures(1, &name_);
    texelsWide_ = 0;
    texelsHigh_ = 0;
    finestLevel_ = 0;
    shapedLevels_ = 0;
    uploadedLevels_ = 0;
}

bool Texture::create()
{
    if (name_ == 0)
        RAL::genTextures(1, &name_);
    return name_ != 0;
}

void Texture::applyFilter(uint32_t valueHash)
{
    switch (valueHash) {
    case nameHash("nearest"):
        filter_ = RAL::TextureFilter::Nearest;
        mipmaps_ = false;
        break;
    case nameHash("bilinear"):
        filter_ = RAL::TextureFilter::Bilinear;
        mipmaps_ = false;
        break;
    case nameHash("bilinear2x"):
        filter_ = RAL::TextureFilter::Bilinear;
        mipmaps_ = false;
        upscale_ = 2;
        break;
    case nameHash("default"):
    case nameHash("bilinear_mipmap"):
        filter_ = RAL::TextureFilter::BilinearMipmap;
        mipmaps_ = true;
        break;
    case nameHash("trilinear_mipmap"):
        filter_ = RAL::TextureFilter::TrilinearMipmap;
        mipmaps_ = true;
        break;
    default:
        break;
    }
}

void Texture::setParameters(const ResourceParameters& parameters)
{
    for (const ResourceParameter& parameter : parameters.slots) {
        switch (parameter.name) {
        case nameHash("filter"):
            applyFilter(parameter.valueHash);
            break;
        case nameHash("repeat"):
            if (parameter.valueHash == nameHash("clamp"))
                wrap_ = RAL::TextureWrap::ClampToEdge;
            else if (parameter.valueHash == nameHash("repeat"))
                wrap_ = RAL::TextureWrap::Repeat;
            break;
        case nameHash("premultiply"):
            premultiplied_ = parameter.valueHash == nameHash("true");
            break;
        case nameHash("down_scale"):
            downscale_ = int(parameter.value.toInt());
            break;
        case nameHash("largest_scale"):
            largestScale_ = std::strtof(parameter.value.c_str(), nullptr);
            break;
        case nameHash("manipulator"):
            manipulatorId_ = parameter.valueHash;
            break;
        default:
            break;
        }
    }
}

bool Texture::load(const FileData& file)
{
    return load(file.type(), file.bytes(), file.size());
}

bool Texture::load(int fileType, const uint8_t* bytes, size_t size)
{
    cancelPendingPicture();
    if (deferLoad(fileType, bytes, size))
        return true;
    // Before the window opens only the picture loader can take a file.
    if (!RAL::hasContext())
        return false;
    Image image;
    if (!decodeImage(fileType, bytes, size, image) || !create())
        return false;
    // A name without an image would count as loaded.
    if (!build(fileType, image)) {
        releaseDeviceData();
        return false;
    }
    return true;
}

bool Texture::load(Image& image)
{
    cancelPendingPicture();
    if (image.empty() || !create())
        return false;
    if (!build(FileType_Png, image)) {
        releaseDeviceData();
        return false;
    }
    return true;
}

bool Texture::deferLoad(int fileType, const uint8_t* bytes, size_t size)
{
    PictureLoader& loader = PictureLoader::instance();
    // A manipulator may change the size, so such a texture is built at once.
    if (!loader.enabled() || fileType != FileType_Png || manipulatorId_ != 0)
        return false;
    int width = 0;
    int height = 0;
    const int factor = upscale_ > 1 ? upscale_ : 1;
    if (!readPngSize(bytes, size, width, height) || !isAcceptableImageSize(int64_t(width) * factor, int64_t(height) * factor))
        return false;
    // The name comes with the pixels, so a picture can be on its way before the window opens.
    const TextureShape wanted = shape(width * factor, height * factor);
    pending_ = RAL::hasContext() ? loader.submit(bytes, size, premultiplied_, upscale_, wanted)
                                 : loader.submitAhead(bytes, size, premultiplied_, upscale_, wanted);
    if (!pending_)
        return false;
    shapedLevels_ = wanted.leaveOut;
    width_ = width * factor;
    height_ = height * factor;
    depth_ = 0;
    loader.addWaiting(*this);
    return true;
}

void Texture::cancelPendingPicture()
{
    if (!pending_)
        return;
    PictureLoader& loader = PictureLoader::instance();
    loader.removeWaiting(*this);
    loader.cancel(pending_);
    pending_.reset();
}

bool Texture::isReadyToUpload() const
{
    return pending_ && PictureLoader::instance().isDone(*pending_);
}

void Texture::completeLoad()
{
    if (!pending_)
        return;
    PictureLoader& loader = PictureLoader::instance();
    loader.removeWaiting(*this);
    const std::shared_ptr<PictureLoad> load = std::move(pending_);
    // A free thread may start on it even while it is held; if it has not by the time it is
    // taken, it is decoded here at once.
    loader.hurry(*load);
    const TextureShape wanted = shape(width_, height_);
    const PreparedPicture picture = loader.take(*load, wanted);
    if (picture.empty() || !create())
        releaseDeviceData();
    else
        uploadPicture(picture, wanted.leaveOut);
}

bool Texture::build(int fileType, Image& image)
{
    return prepareImage(image, premultiplied_ && fileType != FileType_Jpeg, upscale_) && finishBuild(image);
}

bool Texture::finishBuild(Image& image)
{
    width_ = image.width;
    height_ = image.height;
    depth_ = 0;

    // A manipulator's changes to the options apply to this upload only.
    KeepValue<RAL::TextureFilter> keepFilter(filter_);
    KeepValue<bool> keepMipmaps(mipmaps_);
    KeepValue<RAL::TextureWrap> keepWrap(wrap_);
    KeepValue<int> keepDownscale(downscale_);
    if (manipulatorId_ != 0)
        TextureManipulators::instance().apply(manipulatorId_, *this, image);
    if (image.empty())
        return false;
    return upload(image);
}

TextureShape Texture::shape(int width, int height) const
{
    TextureShape shape;
    // Without a context yet, what every OpenGL 2.0 takes.
    const bool context = RAL::hasContext();
    shape.powerOfTwoNeeded = context && !RAL::isNonPowerOfTwoSupported();
    shape.squareNeeded = mipmaps_ && context && !RAL::isMipmapOnNonSquareSupported();
    shape.downscaleDivisor = downscale_;
    shape.mipmaps = mipmaps_;
    shape.leaveOut = droppableLevels(width, height);
    return shape;
}

int Texture::droppableLevels(int width, int height) const
{
    if (!mipmaps_ || downscale_ > 1 || manipulatorId_ != 0)
        return 0;
    return LevelCheck::droppableOnWindow(largestScale_, sampling(filter_), width, height);
}

DetailLevels::Sampling Texture::sampling(RAL::TextureFilter filter)
{
    return filter == RAL::TextureFilter::TrilinearMipmap ? DetailLevels::Sampling::Blended
                                                         : DetailLevels::Sampling::Nearest;
}

bool Texture::wantsOtherLevels() const
{
    const int wanted = droppableLevels(width_, height_);
    // Pixels on their way that hold finer levels than the window samples are cut at their upload.
    if (pending_)
        return shapedLevels_ > wanted;
    return texelsWide_ != 0 && shapedLevels_ != wanted;
}

bool Texture::upload(Image& image)
{
    const TextureShape wanted = shape(image.width, image.height);
    PreparedPicture picture;
    if (!shapePicture(image, wanted, picture))
        return false;
    uploadPicture(picture, wanted.leaveOut);
    return true;
}

void Texture::renewName()
{
    unsigned replaced = name_;
    name_ = 0;
    if (!create()) {
        name_ = replaced;
        return;
    }
    RAL::deleteTextures(1, &replaced);
}

void Texture::uploadPicture(const PreparedPicture& picture, int leaveOut)
{
    padded_ = picture.padding.padded;
    coordinateScale_[0] = picture.padding.scaleX;
    coordinateScale_[1] = picture.padding.scaleY;
    coordinateScale_[2] = 1.0f;
    const MipChain& levels = picture.levels;
    // A padded picture leaves nothing out (see shapePicture).
    const int kept = picture.padding.padded ? firstLevel_ : std::max(firstLevel_, leaveOut);
    const int first = mipmaps_ ? std::clamp(kept - picture.level, 0, levels.levelCount() - 1) : 0;
    // The old levels past the end of a shorter chain would keep the old storage whole.
    if (levels.levelCount() - first < uploadedLevels_)
        renewName();
    uploadedLevels_ = levels.levelCount() - first;
    shapedLevels_ = leaveOut;
    bindName();
    RAL::setTextureFilter(filter_);
    RAL::setGenerateMipmap(false);
    uploadedFilter_ = filter_;
    uploadedMipmaps_ = mipmaps_;
    currentFilter_ = filter_;
    RAL::setTextureWrap(wrap_, wrap_);

    RAL::getError();
    levels.upload(first);
    finestLevel_ = mipmaps_ ? picture.level + first : 0;
    const MipLevel& finest = levels.level(first);
    texelsWide_ = static_cast<int>(static_cast<float>(finest.width) * picture.padding.scaleX + 0.5f);
    texelsHigh_ = static_cast<int>(static_cast<float>(finest.height) * picture.padding.scaleY + 0.5f);
    // Upload errors are not fatal: the texture counts as loaded.
    RAL::getError();
}

void Texture::bindName()
{
    // A texture loaded again at other detail after the window changed size keeps drawing its
    // pixels as they were until the new ones come.
    if (pending_ && texelsWide_ == 0)
        completeLoad();
    if (padded_)
        RAL::bindTexture(name_, coordinateScale_);
    else
        RAL::bindTexture(name_);
}

void Texture::bindAsUploaded()
{
    // Nothing tells which level such a draw samples.
    if (finestLevel_ > 0)
        LevelCheck::countMiss();
    bindName();
    useFilter(uploadedFilter_);
}

void Texture::bindForQuad(const float origin[2], const float alongU[2], const float alongV[2], float uSpan, float vSpan)
{
    bindName();
    const float texelsPerPixel = RAL::texelsPerPixel(origin, alongU, alongV,
        static_cast<float>(texelsWide_) * std::fabs(uSpan), static_cast<float>(texelsHigh_) * std::fabs(vSpan));
    // The magnification filter of every mipmapped filter is the bilinear one.
    const bool magnified = uploadedMipmaps_ && texelsPerPixel <= DetailLevels::roundingTolerance;
    LevelCheck::countIfDropped(
        texelsPerPixel * static_cast<float>(1 << finestLevel_), finestLevel_, sampling(uploadedFilter_));
    useFilter(magnified ? RAL::TextureFilter::Bilinear : uploadedFilter_);
}

void Texture::useFilter(RAL::TextureFilter filter)
{
    if (filter == currentFilter_)
        return;
    RAL::setTextureFilter(filter);
    currentFilter_ = filter;
}

} // namespace JX
