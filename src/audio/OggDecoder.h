// OggDecoder: decodes an Ogg Vorbis file held in memory to 16-bit signed
// little-endian interleaved PCM. It owns the file's bytes and reads them
// only through a bounds-checked cursor. Owned by a Song_Ogg; one thread at a time.
#pragma once

#include "core/ByteCursor.h"
#include "core/TString.h"

#include <cstdint>
#include <memory>

struct OggVorbis_File;

namespace JX {

class OggDecoder {
public:
    OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;
    ~OggDecoder();

    // Takes the file's bytes and opens the stream on them; false (and closed) when
    // they hold no Vorbis stream.
    [[nodiscard]] bool open(TString&& bytes);
    // Frees the decoder and the bytes.
    void close();
    bool isOpen() const { return decoder_ != nullptr; }

    // Channels and sample rate of the current section (0 while closed).
    int channels() const;
    long rate() const;

    // Decodes up to size bytes; answers the bytes written, 0 at the end of the
    // stream, below 0 on a decode error or while closed.
    long read(uint8_t* out, int size);
    // Back to the start: a raw seek to 0, or else the stream is opened again on
    // the same bytes. False when that failed too (the decoder is then closed).
    bool rewind();
    // The logical bitstream last decoded from.
    int section() const { return section_; }

private:
    struct Closer {
        void operator()(OggVorbis_File* file) const;
    };

    bool openStream();

    TString bytes_;
    ByteCursor cursor_;
    std::unique_ptr<OggVorbis_File, Closer> decoder_;
    int section_ = 0;
};

} // namespace JX
