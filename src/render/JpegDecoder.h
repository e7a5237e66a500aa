// Decodes a three-component JPEG file held in memory into RGBA with alpha
// 255. Other component counts (grayscale, CMYK) fail. Stateless; any thread.
#pragma once

#include "render/Image.h"

namespace JX {

// True on success; damaged, truncated or oversized files give false and leave out as it was.
bool decodeJpeg(const uint8_t* bytes, size_t size, Image& out);

} // namespace JX
