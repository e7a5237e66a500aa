// Song: one piece of background music, named by the name hash of its
// resource. The base plays nothing; Song_OpenAL streams through OpenAL and
// Song_Ogg decodes Ogg Vorbis for it. Reference counted and listed by the
// MusicManager (the registry's own song entry only carries the path and the
// parameters). User-interface thread only.
#pragma once

#include "core/RefCounting.h"
#include "data/FileData.h"
#include "data/Resource.h"

#include <cstdint>

namespace JX {

class Song : public RefCounting {
public:
    static constexpr int resourceKind = ResourceKind_Song;

    explicit Song(uint32_t id)
        : id_(id)
    {
    }

    uint32_t id() const { return id_; }
    float volume() const { return volume_; }
    bool loop() const { return loop_; }

    // "loop": "true" turns looping on, any other value off.
    void setParameters(const ResourceParameters& parameters);
    // Songs are never decoded from a file the registry read into memory.
    bool load(FileData&) { return false; }
    bool hasData() const { return isOpen(); }
    void releaseDeviceData() { close(); }

    // Opens the file at the full path ready to play; false leaves the song closed and silent.
    virtual bool open(const char* /*path*/) { return false; }
    virtual void close() { stop(false); }
    virtual bool isOpen() const { return false; }
    // Back to the start of the music; false when the song could not get there.
    virtual bool rewind() { return true; }
    virtual void play() { }
    virtual void stop(bool andRewind)
    {
        if (andRewind)
            rewind();
    }
    // The factor (song volume times master volume) that scales the "music" setting.
    virtual void setGain(float /*v*/) { }
    // Called once per frame: keeps the stream fed.
    virtual void update() { }
    // Between play and stop, or until a song that does not loop has played to its end.
    virtual bool isPlaying() const { return false; }

private:
    uint32_t id_;
    float volume_ = 1.0f;
    bool loop_ = true;
};

} // namespace JX
