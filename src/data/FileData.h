// FileData: the whole contents of one file, read at construction from a name
// and a directory slot, with the file's type derived from its extension.
// Reference counted (the creator holds the first reference); user-interface thread only.
#pragma once

#include "core/RefCounting.h"
#include "core/TString.h"

#include <cstddef>
#include <cstdint>

namespace JX {

// File type codes, by the first three characters after the last dot, ignoring case.
enum FileType : int {
    FileType_Other = 0,
    FileType_Png = 1,
    FileType_Dds = 2,
    FileType_Jpeg = 3,
    FileType_Pdf = 4,
    FileType_Mp3 = 5,
    FileType_Ogg = 6,
    FileType_Mod = 7,
    FileType_Wav = 8,
    FileType_Mp4 = 9,
    FileType_Pfx = 10,
};

int fileTypeOf(const char* name);

// Reads a whole file into out; the bytes are followed by two zero bytes not
// counted in the length. An empty or unreadable file gives false and an empty out. Only the
// first maxBytes are read.
[[nodiscard]] bool readWholeFile(const char* name, int slot, TString& out, size_t maxBytes = static_cast<size_t>(-1));
// Replaces the file atomically through the PlayerFileWriter: true when all bytes are safely
// written, or handed over to its thread. A failed write leaves the previous file as it was.
bool writeWholeFile(const char* name, int slot, const void* bytes, size_t size);
// As writeWholeFile, with the text sealed (compressed, under the current key) where the
// file is written: on the PlayerFileWriter's thread once it runs. A failure to seal is a
// failed write.
bool writeSealedFile(const char* name, int slot, TString text);

class FileData : public RefCounting {
public:
    FileData(const char* name, int slot);

    bool isLoaded() const { return !contents_.empty(); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(contents_.data()); }
    size_t size() const { return contents_.length(); }
    // The contents as a string, for readers that work in place (unsealing).
    TString& contents() { return contents_; }
    const TString& contents() const { return contents_; }

    const TString& name() const { return name_; }
    const TString& path() const { return path_; }
    int type() const { return type_; }

private:
    TString contents_;
    TString name_;
    TString path_;
    int type_;
};

} // namespace JX
