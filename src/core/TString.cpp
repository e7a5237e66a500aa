/*
 * Implements a byte string whose buffer is either the static one-byte empty buffer (capacity 0) or
 * a block from the allocation policy, and capacity 0 means nothing is owned. Growth goes through
 * reserve, which keeps room for a terminating NUL, and each content change rewrites that NUL.
 * Formatting first measures or writes into spare room with vsnprintf and formats a second time
 * only when the output does not fit. File loading reads raw bytes and narrows UTF-16 text to one
 * byte per code unit.
 */
#include "core/TString.h"

#include "core/FileIO.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <utility>

namespace JX {

// Every string without its own block points here, so c_str() is never null.
char TString::emptyBuffer_[1] = {'\0'};

const TString& TString::emptyString()
{
    // Built on the first call and never modified, so references to it stay valid.
    static const TString empty;
    return empty;
}

// Takes the block and leaves other as an unowned empty string, so its destructor frees nothing.
TString::TString(TString&& other) noexcept
    : data_(std::exchange(other.data_, emptyBuffer_)), capacity_(std::exchange(other.capacity_, 0)),
      length_(std::exchange(other.length_, 0))
{
}

TString& TString::operator=(TString&& other) noexcept
{
    if (this != &other) {
        // The self check keeps a self-move from freeing the data it is about to take.
        release();
        data_ = std::exchange(other.data_, emptyBuffer_);
        capacity_ = std::exchange(other.capacity_, 0);
        length_ = std::exchange(other.length_, 0);
    }
    return *this;
}

bool TString::reserve(size_t n)
{
    // The +1 keeps room for the NUL, so a capacity equal to n is not enough.
    if (capacity_ >= n + 1)
        return true;
    // Rounds n+1 down to a multiple of the step and adds one step: with a step of 32, n=40 gives
    // 41/32*32+32 = 64, and n=31 also gives 64.
    const size_t grown = (n + 1) / Alloc::step * Alloc::step + Alloc::step;
    // The static empty buffer is never handed to reallocate; a null pointer asks for a new block.
    char* block = Alloc::reallocate(capacity_ ? data_ : nullptr, grown);
    if (!block)
        return false;
    // A fresh block has no terminator yet, so one is written to keep the string readable.
    if (!capacity_)
        block[0] = '\0';
    data_ = block;
    capacity_ = grown;
    return true;
}

void TString::release()
{
    // Only an owned block is freed, never the static empty buffer.
    if (capacity_)
        Alloc::free(data_);
    data_ = emptyBuffer_;
    capacity_ = 0;
    length_ = 0;
}

void TString::clear()
{
    length_ = 0;
    // The block is kept for reuse; the static empty buffer already holds a NUL and is not written.
    if (capacity_)
        data_[0] = '\0';
}

TString& TString::assign(const char* text)
{
    if (!text || !*text) {
        clear();
        return *this;
    }
    return assign(text, std::strlen(text));
}

TString& TString::assign(const char* bytes, size_t n)
{
    if (n == 0) {
        clear();
        return *this;
    }
    // The source lies inside the current content, and a reserve could reallocate and leave it
    // dangling, so the bytes are moved to the front instead.
    if (bytes >= data_ && bytes < data_ + length_) {
        // Assigning a part of itself: move within the buffer.
        std::memmove(data_, bytes, n);
        truncateAt(n);
        return *this;
    }
    // On allocation failure the old content stays unchanged.
    if (!reserve(n))
        return *this;
    std::memcpy(data_, bytes, n);
    length_ = n;
    data_[n] = '\0';
    return *this;
}

TString& TString::assign(const TString& other)
{
    if (&other != this)
        assign(other.data_, other.length_);
    return *this;
}

TString& TString::append(const char* text)
{
    return text ? append(text, std::strlen(text)) : *this;
}

TString& TString::append(const char* bytes, size_t n)
{
    if (n == 0)
        return *this;
    const bool self = bytes >= data_ && bytes < data_ + length_;
    // The offset is taken before reserve because reallocation may move data_; the source is then
    // rebuilt from the new block.
    const size_t offset = static_cast<size_t>(bytes - data_);
    if (!reserve(length_ + n))
        return *this;
    std::memmove(data_ + length_, self ? data_ + offset : bytes, n);
    length_ += n;
    data_[length_] = '\0';
    return *this;
}

TString& TString::appendUnlessEndsWith(char c)
{
    return length_ && last() == c ? *this : append(c);
}

TString& TString::appendUnlessEndsWithAny(const char* set, char c)
{
    // The length check matters: last() of an empty string is NUL, which strchr would find as the
    // set's terminator.
    if (length_ && std::strchr(set, last()))
        return *this;
    return append(c);
}

TString& TString::format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    formatV(fmt, args);
    va_end(args);
    return *this;
}

TString& TString::appendFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    appendFormatV(fmt, args);
    va_end(args);
    return *this;
}

TString& TString::formatV(const char* fmt, va_list args)
{
    // Clears before the null check, so a null format leaves the string empty.
    clear();
    if (!fmt)
        return *this;
    return appendFormatV(fmt, args);
}

TString& TString::appendFormatV(const char* fmt, va_list args)
{
    if (!fmt)
        return *this;
    const size_t start = length_;
    // The first pass uses a copy because using a va_list consumes it; args stays fresh for the
    // second pass.
    va_list attempt;
    va_copy(attempt, args);
    // With no owned block this pass only measures, passing a null buffer and size 0.
    const int reported = std::vsnprintf(capacity_ ? data_ + start : nullptr, capacity_ ? capacity_ - start : 0,
                                        fmt, attempt);
    va_end(attempt);
    if (reported < 0) {
        // A formatting error drops any partial output and restores the content as it was.
        truncateAt(start);
        return *this;
    }
    const size_t produced = static_cast<size_t>(reported);
    // Fits only when the output and its NUL fit in the spare room: with capacity 32, length 10 and
    // 25 characters, 25 < 22 is false, so the string grows to hold 35.
    if (capacity_ && produced < capacity_ - start) {
        length_ = start + produced;
        return *this;
    }
    // Failing to grow also restores the content as it was before the call.
    if (!reserve(start + produced)) {
        truncateAt(start);
        return *this;
    }
    // The second pass writes into a buffer now sized for the measured length, and vsnprintf
    // terminates it.
    std::vsnprintf(data_ + start, capacity_ - start, fmt, args);
    length_ = start + produced;
    return *this;
}

void TString::truncateAt(size_t pos)
{
    // Positions at or beyond the capacity are ignored, which also keeps the static empty buffer
    // from being written.
    if (pos < capacity_) {
        length_ = pos;
        data_[pos] = '\0';
    }
}

void TString::dropLast(size_t n)
{
    truncateAt(n >= length_ ? 0 : length_ - n);
}

bool TString::cutAtFirst(char c)
{
    // Only the stored bytes are searched, so an embedded NUL can match but the terminator cannot.
    const void* found = std::memchr(data_, c, length_);
    if (!found)
        return false;
    truncateAt(static_cast<size_t>(static_cast<const char*>(found) - data_));
    return true;
}

bool TString::cutAtLast(char c)
{
    for (size_t i = length_; i-- > 0;)
        if (data_[i] == c) {
            // Drops the found character and everything after it: "a/b/c" with '/' gives "a/b".
            truncateAt(i);
            return true;
        }
    return false;
}

bool TString::cutAfterLast(char c)
{
    for (size_t i = length_; i-- > 0;)
        if (data_[i] == c) {
            // Keeps the found character: "a/b/c" with '/' gives "a/b/".
            truncateAt(i + 1);
            return true;
        }
    return false;
}

void TString::replace(char from, char to)
{
    for (size_t i = 0; i < length_; ++i)
        if (data_[i] == from)
            data_[i] = to;
}

void TString::replaceControlCharacters(char with)
{
    // Only bytes 1 to 31 are replaced; NUL, DEL and bytes above 127 are left alone, whether char
    // is signed or not.
    for (size_t i = 0; i < length_; ++i)
        if (data_[i] >= 1 && data_[i] <= 31)
            data_[i] = with;
}

bool TString::equals(const char* text) const
{
    // A null text never counts as equal, not even to an empty string.
    return text && std::strlen(text) == length_ && std::memcmp(data_, text, length_) == 0;
}

bool TString::equals(const TString& other) const
{
    return other.length_ == length_ && std::memcmp(data_, other.data_, length_) == 0;
}

bool TString::equalsNoCase(const char* text, size_t n) const
{
    // Equal lengths are required first, so strncasecmp compares at most n bytes of strings of the
    // same length.
    return text && n == length_ && strncasecmp(data_, text, n) == 0;
}

long TString::toInt() const
{
    return std::atol(data_);
}

bool TString::toBool() const
{
    // The first byte decides most cases: "yes" and "1" are true, "" and "0" are false, and other
    // text is true only when it reads "true" in any case, so "no" is false.
    switch (data_[0]) {
    case '\0':
    case '0': return false;
    case '1':
    case 'J':
    case 'Y':
    case 'j':
    case 'y': return true;
    default: return equalsNoCase("true", 4);
    }
}

void decodeTextFile(const unsigned char* bytes, size_t size, TString& out)
{
    out.clear();
    // Reads the first two bytes as a little-endian number: bytes FF FE give 0xFEFF for a
    // little-endian file and FE FF give 0xFFFE for a big-endian one; files under two bytes are
    // copied as they are.
    const unsigned mark = size >= 2 ? static_cast<unsigned>(bytes[0] | bytes[1] << 8) : 0;
    if (mark != 0xFEFF && mark != 0xFFFE) {
        out.assign(reinterpret_cast<const char*>(bytes), size);
        return;
    }
    // One byte per 16-bit code unit: its low-order byte, first of the pair in
    // little-endian files and second in big-endian ones. An odd last byte is dropped.
    const size_t lowByte = mark == 0xFEFF ? 0 : 1;
    // The two mark bytes are skipped: a 7-byte file gives (7-2)/2 = 2 code units.
    const size_t units = (size - 2) / 2;
    // On allocation failure out stays empty from the clear above.
    if (!out.reserve(units))
        return;
    char* text = out.buffer();
    for (size_t i = 0; i < units; ++i)
        text[i] = static_cast<char>(bytes[2 + 2 * i + lowByte]);
    // Sets the length and writes the NUL; units is below the capacity reserve made.
    out.setLength(units);
}

bool TString::loadFile(const char* path)
{
    TString bytes;
    // A failed read empties this string instead of leaving its old content.
    if (!readFileBytes(path, bytes)) {
        clear();
        return false;
    }
    decodeTextFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.length(), *this);
    return true;
}

bool TString::saveFile(const char* path) const
{
    return writeFileAtomic(path, data_, length_);
}

} // namespace JX
