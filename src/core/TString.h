// TString: the engine's growable byte string with printf-style formatting.
// Owned by value; a new or cleared string shares one read-only empty buffer
// and allocates only when a character is stored. Single-threaded.
#pragma once

#include "core/AllocPolicy.h"

#include <cstdarg>
#include <cstddef>

namespace JX {

class TString {
public:
    using Alloc = AllocPolicy_Malloc<char, 32>;

    TString() = default;
    TString(const char* text) { assign(text); } // NOLINT: implicit by design, like a C string
    TString(const TString& other) { assign(other); }
    TString(TString&& other) noexcept;
    ~TString() { release(); }

    TString& operator=(const char* text) { return assign(text); }
    TString& operator=(const TString& other) { return assign(other); }
    TString& operator=(TString&& other) noexcept;

    TString& assign(const char* text);
    TString& assign(const char* bytes, size_t n);
    TString& assign(const TString& other);

    TString& append(const char* text);
    TString& append(const char* bytes, size_t n);
    TString& append(const TString& other) { return append(other.data_, other.length_); }
    TString& append(char c) { return append(&c, 1); }
    // Appends c unless the string already ends with it (or, for a set, with any of them).
    TString& appendUnlessEndsWith(char c);
    TString& appendUnlessEndsWithAny(const char* set, char c);

    // Replaces the content with formatted text; a null format clears.
    TString& format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    TString& formatV(const char* fmt, va_list args);
    TString& appendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    TString& appendFormatV(const char* fmt, va_list args);

    void clear();
    void release();
    // Makes room for n characters (plus the NUL) by the growth rule; false when allocation failed.
    bool reserve(size_t n);

    void truncateAt(size_t pos);
    void dropLast(size_t n);
    bool cutAtFirst(char c);
    bool cutAtLast(char c);
    bool cutAfterLast(char c);
    void replace(char from, char to);
    void replaceControlCharacters(char with);

    bool equals(const char* text) const;
    bool equals(const TString& other) const;
    bool equalsNoCase(const char* text, size_t n) const;
    bool equalsNoCase(const TString& other) const { return equalsNoCase(other.data_, other.length_); }
    bool operator==(const TString& other) const { return equals(other); }
    bool operator==(const char* text) const { return equals(text); }

    long toInt() const;
    bool toBool() const;

    // Loads a text file; UTF-16 files (by byte-order mark) become one byte per code unit.
    [[nodiscard]] bool loadFile(const char* path);
    // Replaces a file with the bytes of the string, atomically.
    bool saveFile(const char* path) const;

    const char* c_str() const { return data_; }
    const char* data() const { return data_; }
    char* buffer() { return data_; }
    size_t length() const { return length_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return length_ == 0; }
    char operator[](size_t i) const { return data_[i]; }
    char last() const { return length_ ? data_[length_ - 1] : '\0'; }

    // Sets the length after writing into buffer() directly; pos must be below the capacity.
    void setLength(size_t pos) { truncateAt(pos); }

    // The read-only empty string returned by lookups that find nothing.
    static const TString& emptyString();

private:
    static char emptyBuffer_[1];

    char* data_ = emptyBuffer_;
    size_t capacity_ = 0;
    size_t length_ = 0;
};

using StringDyn = TString;

// Decodes the bytes of a text file: a UTF-16 byte-order mark selects one byte per code unit.
void decodeTextFile(const unsigned char* bytes, size_t size, TString& out);

} // namespace JX
