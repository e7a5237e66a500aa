// OggDecoder: decodes an Ogg Vorbis stream to 16-bit signed little-endian
// interleaved PCM, read from its file a page at a time as it plays, or from bytes
// held in memory. Every read and seek is checked against the source's length.
// Owned by a Song_Ogg; one thread at a time.
#pragma once

#include "core/ByteCursor.h"
#include "core/TString.h"

#include <cstdint>
#include <cstdio>
#include <memory>

struct OggVorbis_File;

namespace JX {

class OggDecoder {
public:
    OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;
    ~OggDecoder();

    // Opens the file for reading and the stream on it; false (and closed) when the
    // file cannot be read or holds no Vorbis stream. Only the decoder's buffers are held.
    [[nodiscard]] bool open(const char* path);
    // Takes the file's bytes and opens the stream on them; false (and closed) when
    // they hold no Vorbis stream.
    [[nodiscard]] bool open(TString&& bytes);
    // Frees the decoder, closes the file and frees the bytes.
    void close();
    bool isOpen() const { return decoder_ != nullptr; }

    // Channels and sample rate of the current section (0 while closed).
    int channels() const;
    long rate() const;

    // Decodes up to size bytes; answers the bytes written, 0 at the end of the
    // stream, below 0 on a decode error or while closed.
    long read(uint8_t* out, int size);
    // Back to the start: a raw seek to 0, or else the stream is opened again on
    // the same file or bytes. False when that failed too (the decoder is then closed).
    bool rewind();
    // The logical bitstream last decoded from.
    int section() const { return section_; }

private:
    struct Closer {
        void operator()(OggVorbis_File* file) const;
        void operator()(std::FILE* file) const;
    };
    // An open file, its length taken once and the position the reads have reached.
    struct FileSource {
        std::unique_ptr<std::FILE, Closer> file;
        int64_t size = 0;
        int64_t position = 0;
    };

    bool openStream();
    // The stream's reads of the file source; the decoder object closes the file.
    static size_t readFile(void* out, size_t size, size_t count, void* source);
    static int seekFile(void* source, int64_t offset, int whence);
    static long tellFile(void* source);

    FileSource source_;
    TString bytes_;
    ByteCursor cursor_;
    std::unique_ptr<OggVorbis_File, Closer> decoder_;
    int section_ = 0;
};

} // namespace JX
