// Chooses the decoder for a picture file by its file type (PNG, JPEG or DDS,
// as derived from the name) and decodes it to RGBA. Stateless; any thread.
#pragma once

#include "render/Image.h"

namespace JX {

// fileType is a FileType code; any kind other than PNG, JPEG and DDS fails.
bool decodeImage(int fileType, const uint8_t* bytes, size_t size, Image& out);

} // namespace JX
