/*
 * Streams a song through one OpenAL source. startStreaming makes the source and bufferCount
 * buffers and fills them. Each update takes played buffers off the queue into idle_, refills them
 * from readPCM and queues them again. close or the destructor frees everything. queuedBuffers
 * counts bufferCount minus idleCount_. The song ends when a stalled source has nothing left
 * queued, because fillBuffer found no more data.
 */
#include "audio/Song_OpenAL.h"

#include "appcore/Settings.h"
#include "audio/VolumeCurve.h"

#include <AL/al.h>

#include <new>

namespace JX {

namespace {

// A chunk is handed over once less than this many bytes of it are free.
constexpr int handOverMargin = 8192;

} // namespace

Song_OpenAL::~Song_OpenAL()
{
    // Runs after close too; by then the source name is 0 and the buffer names are zeroed.
    releaseStream();
}

bool Song_OpenAL::startStreaming(bool stereo, int rate)
{
    format_ = stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    rate_ = rate;
    // Clears any pending error so the check after alGenSources sees only this call's.
    alGetError();
    alGenSources(1, &source_);
    if (source_ == 0 || alGetError() != AL_NO_ERROR)
        return false;
    alSourcef(source_, AL_PITCH, 1.0f);
    alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source_, AL_REFERENCE_DISTANCE, 1.0f);
    applyGain();
    alGenBuffers(bufferCount, buffers_.data());
    if (alGetError() != AL_NO_ERROR)
        return false;
    for (const unsigned int buffer : buffers_)
        if (buffer == 0)
            return false;
    // format_ and rate_ are set above because fillBuffer passes them to alBufferData for each
    // buffer it fills here.
    requeueAll();
    return true;
}

void Song_OpenAL::close()
{
    stop(false);
    releaseStream();
}

void Song_OpenAL::releaseStream()
{
    if (source_ != 0) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
        source_ = 0;
    }
    alDeleteBuffers(bufferCount, buffers_.data());
    buffers_.fill(0);
    idleCount_ = 0;
    chunk_.reset();
    playing_ = false;
}

void Song_OpenAL::play()
{
    if (source_ == 0 || playing_)
        return;
    alSourceStop(source_);
    applyGain();
    alSourcePlay(source_);
    playing_ = true;
}

void Song_OpenAL::stop(bool andRewind)
{
    if (source_ != 0) {
        alSourceStop(source_);
        playing_ = false;
    }
    // The queue is refilled only when the decoder rewound and a source exists; a failed rewind
    // leaves the queue as it was.
    if (andRewind && rewind() && source_ != 0)
        requeueAll();
}

void Song_OpenAL::setGain(float v)
{
    gainFactor_ = v;
    if (source_ != 0)
        applyGain();
}

void Song_OpenAL::applyGain()
{
    alSourcef(source_, AL_GAIN, volumeCurve(gainFactor_ * Settings::instance().musicVolume()));
}

void Song_OpenAL::update()
{
    if (source_ == 0 || !playing_)
        return;
    // Reclaiming first lets buffers that just finished be refilled and requeued in the same frame.
    reclaimProcessed();
    queueIdle();
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        return;
    // With bufferCount 2, both buffers idle means fillBuffer could fill neither, as when readPCM
    // has nothing more to give.
    if (queuedBuffers() == 0) {
        playing_ = false; // everything up to the end of a song that does not loop has played
        return;
    }
    // The source ran dry during a stall: go on with the refilled buffers.
    applyGain();
    alSourcePlay(source_);
}

void Song_OpenAL::reclaimProcessed()
{
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed && idleCount_ < bufferCount; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        if (buffer != 0)
            idle_[idleCount_++] = buffer;
    }
}

void Song_OpenAL::queueIdle()
{
    // A buffer that could not be filled stays first in idle_ and is tried again on the next
    // update.
    while (idleCount_ > 0 && fillBuffer(idle_[0])) {
        alSourceQueueBuffers(source_, 1, &idle_[0]);
        for (int i = 1; i < idleCount_; ++i)
            idle_[i - 1] = idle_[i];
        --idleCount_;
    }
}

// On a stopped source: empties the queue and fills every buffer from the decoder's position.
void Song_OpenAL::requeueAll()
{
    // Attaching buffer 0 drops every queued buffer, so all of them can be listed as idle.
    alSourcei(source_, AL_BUFFER, 0);
    idle_ = buffers_;
    idleCount_ = bufferCount;
    queueIdle();
}

bool Song_OpenAL::fillBuffer(unsigned int buffer)
{
    if (!chunk_)
        chunk_.reset(new (std::nothrow) uint8_t[chunkSize]);
    if (!chunk_)
        return false;
    int total = 0;
    // A looping stream that yields nothing after a rewind would otherwise loop forever.
    bool readSinceRewind = true;
    for (;;) {
        const long n = readPCM(chunk_.get() + total, chunkSize - total);
        if (n > 0) {
            // Clamps n to the space left, so total never passes chunkSize even if the reader
            // answers more than asked.
            total += n < chunkSize - total ? static_cast<int>(n) : chunkSize - total;
            readSinceRewind = true;
            // Reading goes on until fewer than handOverMargin bytes are free. For example, reads
            // of 4096 bytes stop at 57344 of 65536.
            if (total + handOverMargin < chunkSize)
                continue;
            break;
        }
        // At the end of a looping stream the decoder rewinds and the same chunk keeps filling, so
        // the loop point has no gap. A second 0 straight after a rewind ends the chunk.
        if (n == 0 && loop() && readSinceRewind && rewind()) {
            readSinceRewind = false;
            continue;
        }
        break;
    }
    // With nothing read the buffer stays idle; update ends the song once no buffer is queued.
    if (total == 0)
        return false;
    alGetError();
    alBufferData(buffer, format_, chunk_.get(), total, rate_);
    return alGetError() == AL_NO_ERROR;
}

} // namespace JX
