#include "render/PictureLoader.h"

#include "render/PngDecoder.h"
#include "render/TextureSizing.h"

#include <algorithm>
#include <chrono>
#include <new>

namespace JX {

PictureLoad::PictureLoad(
    const uint8_t* bytes, size_t size, bool premultiply, int upscale, const TextureShape& shape, bool keepFile)
    : bytes_(bytes, bytes + size)
    , premultiply_(premultiply)
    , upscale_(upscale)
    , shape_(shape)
    , keepFile_(keepFile)
{
}

void PictureLoad::decode()
{
    Image image;
    if (!decodePng(bytes_.data(), bytes_.size(), image) || !prepareImage(image, premultiply_, upscale_)
        || !shapePicture(image, shape_, picture_))
        picture_.levels.reset();
    // Unless kept for making it again in another shape, the file is not needed any more.
    if (!keepFile_)
        std::vector<uint8_t>().swap(bytes_);
}

namespace {

// A picture made in the shape `made` serves a texture that wants `wanted` when they differ at
// most in the levels left out, `made` leaving out fewer: its chain holds the very levels the
// other would have (see MipChain), and the texture uploads from the one it wants.
bool fits(const TextureShape& made, const TextureShape& wanted)
{
    TextureShape asMade = wanted;
    asMade.leaveOut = made.leaveOut;
    return made == asMade && made.leaveOut <= wanted.leaveOut;
}

} // namespace

PictureLoader& PictureLoader::instance()
{
    // Never destroyed: textures that the registry destroys at exit still hand back their loads.
    static PictureLoader* const loader = new PictureLoader;
    return *loader;
}

PictureLoader::~PictureLoader()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void PictureLoader::setHeld(bool held)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        held_ = held;
    }
    wake_.notify_all();
}

std::shared_ptr<PictureLoad> PictureLoader::submit(
    const uint8_t* bytes, size_t size, bool premultiply, int upscale, const TextureShape& shape)
{
    return queue(std::shared_ptr<PictureLoad>(new (std::nothrow) PictureLoad(bytes, size, premultiply, upscale, shape)));
}

std::shared_ptr<PictureLoad> PictureLoader::submitAhead(
    const uint8_t* bytes, size_t size, bool premultiply, int upscale, const TextureShape& shape)
{
    // It is one the first frame shows.
    std::shared_ptr<PictureLoad> load = queue(
        std::shared_ptr<PictureLoad>(new (std::nothrow) PictureLoad(bytes, size, premultiply, upscale, shape, true)));
    if (load)
        hurry(*load);
    return load;
}

std::shared_ptr<PictureLoad> PictureLoader::queue(std::shared_ptr<PictureLoad> load)
{
    if (!load)
        return nullptr;
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(load);
    }
    wake_.notify_one();
    return load;
}

void PictureLoader::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || mayDecodeNext(); });
        if (stopping_)
            return;
        std::shared_ptr<PictureLoad> load = std::move(queue_.front());
        queue_.pop_front();
        load->stage_ = PictureLoad::Stage::Decoding;
        lock.unlock();
        load->decode();
        lock.lock();
        load->stage_ = PictureLoad::Stage::Done;
        heldBytes_ += load->picture_.levels.byteCount();
        decoded_.notify_all();
    }
}

bool PictureLoader::mayDecodeNext() const
{
    if (queue_.empty())
        return false;
    // A hurried load is taken as soon as it is decoded, so it holds no memory for long.
    return queue_.front()->hurried_ || (!held_ && heldBytes_ <= heldBytesLimit);
}

void PictureLoader::hurry(PictureLoad& load)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto queued = std::find_if(queue_.begin(), queue_.end(),
            [&load](const std::shared_ptr<PictureLoad>& entry) { return entry.get() == &load; });
        if (queued == queue_.end())
            return;
        std::shared_ptr<PictureLoad> hurried = std::move(*queued);
        queue_.erase(queued);
        hurried->hurried_ = true;
        queue_.push_front(std::move(hurried));
    }
    wake_.notify_all();
}

PreparedPicture PictureLoader::take(PictureLoad& load, const TextureShape& shape)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (load.stage_ == PictureLoad::Stage::Queued) {
        // Wanted before the thread came to it: decoded here, never counted as held.
        std::erase_if(queue_, [&load](const std::shared_ptr<PictureLoad>& queued) { return queued.get() == &load; });
        load.stage_ = PictureLoad::Stage::Decoding;
    } else {
        decoded_.wait(lock, [&load] { return load.stage_ == PictureLoad::Stage::Done; });
        heldBytes_ -= load.picture_.levels.byteCount();
        if (!load.keepFile_ || fits(load.shape_, shape)) {
            PreparedPicture picture = std::move(load.picture_);
            load.keepFile_ = false;
            std::vector<uint8_t>().swap(load.bytes_);
            lock.unlock();
            wake_.notify_one();
            return picture;
        }
        // Made ahead in a shape the driver does not take: made again from the kept file.
        load.picture_ = PreparedPicture();
        load.stage_ = PictureLoad::Stage::Decoding;
    }
    if (load.keepFile_)
        load.shape_ = shape;
    load.keepFile_ = false;
    lock.unlock();
    wake_.notify_one();
    load.decode();
    lock.lock();
    load.stage_ = PictureLoad::Stage::Done;
    return std::move(load.picture_);
}

void PictureLoader::cancel(const std::shared_ptr<PictureLoad>& load)
{
    if (!load)
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    if (load->stage_ == PictureLoad::Stage::Queued) {
        std::erase(queue_, load);
        load->stage_ = PictureLoad::Stage::Done;
        return;
    }
    // One being decoded is let finish; its pixels are dropped as soon as they are there.
    decoded_.wait(lock, [&load] { return load->stage_ == PictureLoad::Stage::Done; });
    heldBytes_ -= load->picture_.levels.byteCount();
    load->picture_.levels.reset();
    lock.unlock();
    wake_.notify_one();
}

bool PictureLoader::isDone(const PictureLoad& load)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return load.stage_ == PictureLoad::Stage::Done;
}

void PictureLoader::addWaiting(PendingUpload& pending)
{
    waiting_.push_back(&pending);
}

void PictureLoader::removeWaiting(const PendingUpload& pending)
{
    std::erase(waiting_, &pending);
}

int PictureLoader::uploadDecoded(double budgetMilliseconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    int uploaded = 0;
    for (size_t i = 0; i < waiting_.size();) {
        PendingUpload& pending = *waiting_[i];
        if (!pending.isReadyToUpload()) {
            ++i;
            continue;
        }
        // Leaves the waiting list (or takes its next step), so the same index is the next one.
        pending.completeLoad();
        ++uploaded;
        if (std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMilliseconds)
            break;
    }
    return uploaded;
}

} // namespace JX
