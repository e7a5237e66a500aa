// Song_Ogg: a streamed song decoded from an Ogg Vorbis file, read from the file
// as it plays. Created and listed by the MusicManager; the
// registry names it for the "music" section. User-interface thread only.
#pragma once

#include "audio/OggDecoder.h"
#include "audio/Song_OpenAL.h"

#include <cstdint>

namespace JX {

class Song_Ogg : public Song_OpenAL {
public:
    explicit Song_Ogg(uint32_t id)
        : Song_OpenAL(id)
    {
    }

    // Opens the file and the Vorbis stream on it (one or two channels) and queues
    // the first two chunks; on any failure the song is closed and stays silent.
    bool open(const char* path) override;
    void close() override;
    bool isOpen() const override { return decoder_.isOpen(); }
    bool rewind() override { return decoder_.rewind(); }

protected:
    long readPCM(uint8_t* out, int size) override { return decoder_.read(out, size); }

private:
    bool startDecoding(const char* path);

    OggDecoder decoder_;
};

} // namespace JX
