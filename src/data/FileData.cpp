/*
 * Resolves file names to paths through PathBuilder, reads whole files into strings with an extra
 * zero after the data, and sends writes through PlayerFileWriter. A sealed write hands the writer
 * a function that copies the text and seals it when the writer runs it. FileData reads its file
 * once in its constructor and keeps the name, resolved path and extension type next to the
 * contents.
 */
#include "data/FileData.h"

#include "core/FileIO.h"
#include "data/PathBuilder.h"
#include "data/PlayerFileWriter.h"
#include "data/SealKey.h"
#include "data/SealedText.h"

#include <cctype>
#include <cstring>

namespace JX {

namespace {

struct TypeByExtension {
    const char* extension;
    int type;
};

constexpr TypeByExtension typeTable[] = {
    {"png", FileType_Png},
    {"dds", FileType_Dds},
    {"jpg", FileType_Jpeg},
    {"jpe", FileType_Jpeg},
    {"pdf", FileType_Pdf},
    {"mp3", FileType_Mp3},
    {"ogg", FileType_Ogg},
    {"mod", FileType_Mod},
    {"wav", FileType_Wav},
    {"mp4", FileType_Mp4},
    {"m4v", FileType_Mp4},
    {"pfx", FileType_Pfx},
};

// Reads the file and puts a second zero after the terminator, so callers may
// read the bytes as UTF-16 text too.
bool readPath(const char* path, TString& out, size_t maxBytes)
{
    if (!readFileBytes(path, out, maxBytes))
        return false;
    // Asking for length+1 makes reserve hold at least length+2 bytes, so the byte after the
    // terminator exists.
    if (!out.reserve(out.length() + 1)) {
        // Frees the buffer, so this failure also leaves out empty.
        out.release();
        return false;
    }
    out.buffer()[out.length() + 1] = '\0';
    return true;
}

} // namespace

int fileTypeOf(const char* name)
{
    // Only a dot in the file name itself starts an extension.
    const char* dot = std::strrchr(PathBuilder::fileNameOf(name), '.');
    if (!dot)
        return FileType_Other;
    // Longer extensions count by their first three characters ("jpeg" is "jpe").
    char extension[4] = {};
    // Stops at the end of the name, so "a.mp" gives "mp", which matches no entry, and a trailing
    // dot gives an empty extension.
    for (size_t i = 0; i < 3 && dot[i + 1]; ++i)
        extension[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(dot[i + 1])));
    for (const TypeByExtension& entry : typeTable)
        if (std::strcmp(extension, entry.extension) == 0)
            return entry.type;
    return FileType_Other;
}

bool readWholeFile(const char* name, int slot, TString& out, size_t maxBytes)
{
    return readPath(PathBuilder::instance().resolve(name, slot).c_str(), out, maxBytes);
}

bool writeWholeFile(const char* name, int slot, const void* bytes, size_t size)
{
    return PlayerFileWriter::instance().write(PathBuilder::instance().resolve(name, slot), bytes, size);
}

bool writeSealedFile(const char* name, int slot, TString text)
{
    // The key is read when the write is requested, not when the writer runs the function.
    return PlayerFileWriter::instance().write(PathBuilder::instance().resolve(name, slot),
        [text = std::move(text), key = SealKey::current()](TString& bytes) {
            bytes = text;
            // The write fails unless the copy has the text's full length and sealing succeeds.
            return bytes.length() == text.length() && seal(bytes, true, key);
        });
}

FileData::FileData(const char* name, int slot)
    : name_(name)
    , type_(fileTypeOf(name))
{
    path_ = PathBuilder::instance().resolve(name, slot);
    // The read result is not kept: isLoaded() reports success from non-empty contents, and the
    // size limit is the largest size_t.
    readPath(path_.c_str(), contents_, static_cast<size_t>(-1));
}

} // namespace JX
