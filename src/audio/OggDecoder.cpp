/*
 * Feeds libvorbisfile through its own callbacks over one of two sources. One is an open file whose
 * length is measured once; the other is bytes held in a TString, read through a ByteCursor. open
 * chooses the source, openStream builds the OggVorbis_File on it, and read decodes PCM. close
 * resets every member. rewind tries a raw seek, then a fresh openStream on the same source, and
 * closes when both fail.
 */
#include "audio/OggDecoder.h"

// The library's ready-made stdio callbacks are not used.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <new>
#include <utility>

namespace JX {

namespace {

// Only whole items are read, capped by what remains. With size 4, count 10 and 9 bytes left, 2
// items (8 bytes) are read.
size_t readBytes(void* out, size_t size, size_t count, void* source)
{
    auto& cursor = *static_cast<ByteCursor*>(source);
    // A zero item size answers 0 before it could divide by zero.
    if (size == 0)
        return 0;
    const size_t items = count < cursor.remaining() / size ? count : cursor.remaining() / size;
    return cursor.readBytes(out, items * size) ? items : 0;
}

int seekBytes(void* source, ogg_int64_t offset, int whence)
{
    auto& cursor = *static_cast<ByteCursor*>(source);
    const auto size = static_cast<ogg_int64_t>(cursor.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(cursor.position());
    else if (whence == SEEK_END)
        base = size;
    else if (whence != SEEK_SET)
        return -1;
    // The target must lie within 0..size. With size 100 and the cursor at 40, SEEK_CUR with -50 is
    // refused and +60 (the very end) is allowed; SEEK_END with any positive offset is refused.
    if (offset < -base || offset > size - base)
        return -1;
    return cursor.seek(static_cast<size_t>(base + offset)) ? 0 : -1;
}

long tellBytes(void* source)
{
    return static_cast<long>(static_cast<ByteCursor*>(source)->position());
}

// The bytes belong to the decoder object, so the stream never closes them.
constexpr ov_callbacks memoryCallbacks = {readBytes, seekBytes, nullptr, tellBytes};

} // namespace

size_t OggDecoder::readFile(void* out, size_t size, size_t count, void* source)
{
    auto& from = *static_cast<FileSource*>(source);
    // The position is tracked here rather than asked of the stream, so reads never pass the length
    // measured at open.
    if (size == 0 || from.position >= from.size)
        return 0;
    const auto left = static_cast<size_t>(from.size - from.position);
    const size_t items = count < left / size ? count : left / size;
    const size_t read = std::fread(out, size, items, from.file.get());
    // The position advances by the items fread actually returned, which may be fewer than asked.
    from.position += static_cast<int64_t>(read * size);
    return read;
}

int OggDecoder::seekFile(void* source, int64_t offset, int whence)
{
    auto& from = *static_cast<FileSource*>(source);
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = from.position;
    else if (whence == SEEK_END)
        base = from.size;
    else if (whence != SEEK_SET)
        return -1;
    // The absolute target is range-checked, then the file seeks from its start. position changes
    // only when that seek succeeded.
    if (offset < -base || offset > from.size - base || fseeko(from.file.get(), off_t(base + offset), SEEK_SET) != 0)
        return -1;
    from.position = base + offset;
    return 0;
}

long OggDecoder::tellFile(void* source)
{
    return static_cast<long>(static_cast<FileSource*>(source)->position);
}

void OggDecoder::Closer::operator()(OggVorbis_File* file) const
{
    // ov_clear frees the decoder's internals, and delete frees the struct that openStream
    // allocated with new.
    ov_clear(file);
    delete file;
}

void OggDecoder::Closer::operator()(std::FILE* file) const
{
    std::fclose(file);
}

OggDecoder::OggDecoder()
    : cursor_(nullptr, 0)
{
}

OggDecoder::~OggDecoder() = default;

bool OggDecoder::open(const char* path)
{
    // Any previous file, bytes and decoder are dropped first.
    close();
    // "e": the file is not handed on to programs started later.
    source_.file.reset(path && *path ? std::fopen(path, "rbe") : nullptr);
    // Seeking to the end measures the length once; a negative ftello result fails the open.
    if (source_.file && fseeko(source_.file.get(), 0, SEEK_END) == 0) {
        source_.size = ftello(source_.file.get());
        if (source_.size >= 0 && openStream())
            return true;
    }
    close();
    return false;
}

bool OggDecoder::open(TString&& bytes)
{
    close();
    bytes_ = std::move(bytes);
    if (openStream())
        return true;
    close();
    return false;
}

bool OggDecoder::openStream()
{
    // The old decoder goes first, before its source is reset under it.
    decoder_.reset();
    section_ = 0;
    // The cursor is rebuilt over bytes_ each time; it is empty when the source is a file.
    cursor_ = ByteCursor(bytes_.data(), bytes_.length());
    void* source = &cursor_;
    ov_callbacks callbacks = memoryCallbacks;
    // A file source takes precedence and is rewound to 0, because rewind may call this on a file
    // already read.
    if (source_.file) {
        if (fseeko(source_.file.get(), 0, SEEK_SET) != 0)
            return false;
        source_.position = 0;
        source = &source_;
        callbacks = {readFile, seekFile, nullptr, tellFile};
    }
    auto* file = new (std::nothrow) OggVorbis_File();
    if (!file)
        return false;
    if (ov_open_callbacks(source, file, nullptr, 0, callbacks) != 0) {
        delete file; // a failed open has already cleared it
        return false;
    }
    decoder_.reset(file);
    return true;
}

void OggDecoder::close()
{
    decoder_.reset();
    source_ = FileSource();
    bytes_.release();
    cursor_ = ByteCursor(nullptr, 0);
    section_ = 0;
}

int OggDecoder::channels() const
{
    // -1 asks for the info of the current logical bitstream.
    const vorbis_info* info = decoder_ ? ov_info(decoder_.get(), -1) : nullptr;
    return info ? info->channels : 0;
}

long OggDecoder::rate() const
{
    const vorbis_info* info = decoder_ ? ov_info(decoder_.get(), -1) : nullptr;
    return info ? info->rate : 0;
}

long OggDecoder::read(uint8_t* out, int size)
{
    if (!decoder_)
        return -1;
    constexpr int littleEndian = 0;
    constexpr int bytesPerSample = 2;
    constexpr int isSigned = 1;
    // ov_read also updates section_ to the bitstream just decoded from.
    return ov_read(decoder_.get(), reinterpret_cast<char*>(out), size, littleEndian, bytesPerSample, isSigned,
        &section_);
}

bool OggDecoder::rewind()
{
    section_ = 0;
    // Rewinding a closed decoder counts as success.
    if (!decoder_)
        return true;
    if (ov_raw_seek(decoder_.get(), 0) == 0)
        return true;
    // The source is still held here, so the stream can be rebuilt from its start.
    if (openStream())
        return true;
    close();
    return false;
}

} // namespace JX
