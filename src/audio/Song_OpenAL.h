// Song_OpenAL: a song streamed through one OpenAL source from two queued
// 64 KiB buffers, which update refills once per frame from readPCM. A
// subclass supplies the decoder. Owned like every Song; user-interface thread only.
#pragma once

#include "audio/Song.h"

#include <array>
#include <cstdint>
#include <memory>

namespace JX {

class Song_OpenAL : public Song {
public:
    static constexpr int bufferCount = 2;
    static constexpr int chunkSize = 65536;

    ~Song_OpenAL() override;

    // Stops, then frees the source, the buffers and the chunk.
    void close() override;
    // Starts the source unless the song is already playing.
    void play() override;
    // With andRewind the decoder goes back to the start and the queue is refilled
    // from there, so the next play starts at the beginning.
    void stop(bool andRewind) override;
    // AL_GAIN := curve(v x the "music" setting); play and restarts keep using v.
    void setGain(float v) override;
    // Refills and requeues the processed buffers; restarts a source that ran dry
    // and ends the song once a song that does not loop has played everything.
    void update() override;
    bool isPlaying() const override { return playing_; }

    unsigned int source() const { return source_; }
    unsigned int buffer(int index) const { return buffers_[index]; }
    int queuedBuffers() const { return bufferCount - idleCount_; }

protected:
    using Song::Song;

    // Creates the source and the buffers and queues the first chunks; false when
    // OpenAL could not provide them (the caller closes the song).
    bool startStreaming(bool stereo, int rate);
    // Decodes up to size bytes of 16-bit signed little-endian PCM into out;
    // answers the bytes written, 0 at the end of the stream, below 0 on an error.
    virtual long readPCM(uint8_t* /*out*/, int /*size*/) { return -1; }

private:
    bool fillBuffer(unsigned int buffer);
    void reclaimProcessed();
    void queueIdle();
    void requeueAll();
    void applyGain();
    void releaseStream();

    int format_ = 0;
    int rate_ = 0;
    bool playing_ = false;
    float gainFactor_ = volume();
    std::unique_ptr<uint8_t[]> chunk_;
    unsigned int source_ = 0;
    std::array<unsigned int, bufferCount> buffers_ {};
    // Buffers out of the queue, oldest first: they are filled and queued in this order.
    std::array<unsigned int, bufferCount> idle_ {};
    int idleCount_ = 0;
};

} // namespace JX
