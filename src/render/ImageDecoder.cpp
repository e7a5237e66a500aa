/*
 * Passes the raw file bytes to the PNG, JPEG or DDS decoder chosen by the file type code and
 * returns that decoder's result; any other code returns false without touching out.
 */
#include "render/ImageDecoder.h"

#include "data/FileData.h"
#include "render/DdsDecoder.h"
#include "render/JpegDecoder.h"
#include "render/PngDecoder.h"

namespace JX {

bool decodeImage(int fileType, const uint8_t* bytes, size_t size, Image& out)
{
    switch (fileType) {
    case FileType_Png:
        return decodePng(bytes, size, out);
    case FileType_Jpeg:
        return decodeJpeg(bytes, size, out);
    case FileType_Dds:
        return decodeDds(bytes, size, out);
    default:
        return false;
    }
}

} // namespace JX
