// Decodes a PNG file held in memory (any colour type, bit depth and
// interlacing) into 8-bit RGBA, or reads its size alone. Stateless; any thread.
#pragma once

#include "render/Image.h"

namespace JX {

// True on success; damaged, truncated or oversized files give false and leave out as it was.
bool decodePng(const uint8_t* bytes, size_t size, Image& out);
// Reads only the picture's size from its header; false when the header is damaged or the
// size is not one decodePng accepts.
bool readPngSize(const uint8_t* bytes, size_t size, int& width, int& height);

} // namespace JX
