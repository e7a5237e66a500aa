// Decodes a PNG file held in memory (any colour type, bit depth and
// interlacing) into 8-bit RGBA. Stateless; any thread.
#pragma once

#include "render/Image.h"

namespace JX {

// True on success; damaged, truncated or oversized files give false and leave out as it was.
bool decodePng(const uint8_t* bytes, size_t size, Image& out);

} // namespace JX
