// PictureLoader: the one thread that decodes the PNG files of textures (decoding,
// premultiplying, upscaling, padding, downscaling and making the mipmap levels; every OpenGL
// call stays on the game thread), so that a screen's pictures are decoded beside its frames
// rather than in them. The game thread hands it a file and uploads what waits (decoded
// pictures, font atlases) in frame-sized slices (uploadDecoded); what is drawn before its turn
// is finished at once by its owner.
// Process-wide; its methods are called from the game thread only.
#pragma once

#include "render/TextureSizing.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace JX {

// Device data that waits for a slice of a frame: a texture's upload, a font's atlas.
class PendingUpload {
public:
    virtual bool isReadyToUpload() const = 0;
    // Builds and uploads it now and leaves the waiting list; work too long for one slice may
    // instead do its next step and stay.
    virtual void completeLoad() = 0;

protected:
    ~PendingUpload() = default;
};

// One picture on its way from the file's bytes to the levels of its texture.
class PictureLoad {
public:
    PictureLoad(const uint8_t* bytes, size_t size, bool premultiply, int upscale, const TextureShape& shape,
        bool keepFile = false);

private:
    friend class PictureLoader;
    enum class Stage { Queued, Decoding, Done };

    // The work itself, on whichever thread takes it.
    void decode();

    std::vector<uint8_t> bytes_;
    bool premultiply_;
    int upscale_;
    TextureShape shape_;
    // Made before the shape was sure: the file stays until the picture is taken.
    bool keepFile_;
    PreparedPicture picture_;
    Stage stage_ = Stage::Queued;
    bool hurried_ = false;
};

class PictureLoader {
public:
    static PictureLoader& instance();

    PictureLoader() = default;
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Whether textures hand their files here and fonts wait for their atlas; off until the game
    // turns it on, so tools and tests load at once. Turning it off cancels nothing.
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // While held, the thread decodes nothing and what a frame binds is decoded on the game
    // thread: the game holds it until its first frame is drawn, so that decoding pictures the
    // first frame does not show takes no processor time from that frame.
    void setHeld(bool held);

    // Queues the file's bytes (copied) for decoding, starting the thread on first use; null
    // when out of memory.
    std::shared_ptr<PictureLoad> submit(
        const uint8_t* bytes, size_t size, bool premultiply, int upscale, const TextureShape& shape);
    // The same before the drawing context exists, while the window opens: the picture is one
    // the first frame shows, so it is decoded at once even while held, in a shape guessed
    // before the driver could tell what it needs; take() makes it again if that was wrong.
    std::shared_ptr<PictureLoad> submitAhead(
        const uint8_t* bytes, size_t size, bool premultiply, int upscale, const TextureShape& shape);
    // The prepared picture in that shape, now: decoded here when the thread has not begun,
    // else waited for. A load submitted ahead in another shape is made again here from its
    // file, unless it only left out fewer levels (the caller then uploads from the level it
    // wants); any other keeps the shape it was submitted with. Empty when the file could not
    // be decoded.
    PreparedPicture take(PictureLoad& load, const TextureShape& shape);
    // Lets the thread decode a queued load next, even while held: it is wanted now, and the
    // game thread has other work to do before it takes the pixels.
    void hurry(PictureLoad& load);
    // Drops a load that is no longer wanted (a queued one is never decoded).
    void cancel(const std::shared_ptr<PictureLoad>& load);

    // What waits for its upload, done by uploadDecoded in the order it came.
    void addWaiting(PendingUpload& pending);
    void removeWaiting(const PendingUpload& pending);
    bool isDone(const PictureLoad& load);
    // Uploads what waits and is ready, until the time is used up (at least one when any is
    // ready); the number of uploads (or steps of one) done.
    int uploadDecoded(double budgetMilliseconds);
    size_t waitingCount() const { return waiting_.size(); }

private:
    void run();
    std::shared_ptr<PictureLoad> queue(std::shared_ptr<PictureLoad> load);
    // Whether the thread may take the next queued load (under the lock).
    bool mayDecodeNext() const;
    // Prepared pictures not yet taken are held up to this much before the thread waits, so that
    // decoding ahead of the uploads does not raise the peak of memory.
    static constexpr size_t heldBytesLimit = size_t(24) << 20;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable decoded_;
    std::deque<std::shared_ptr<PictureLoad>> queue_;
    size_t heldBytes_ = 0;
    bool stopping_ = false;
    bool held_ = false;
    std::thread thread_;
    bool enabled_ = false;
    // Game thread only.
    std::vector<PendingUpload*> waiting_;
};

} // namespace JX
