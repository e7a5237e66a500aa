// Reads a DDS file held in memory: the top mip level of a DXT1, DXT3 or DXT5
// texture, or of an uncompressed 24/32-bit RGB(A) one, as RGBA. Every header
// field is checked and every size bounded before use. Stateless; any thread.
#pragma once

#include "render/Image.h"

namespace JX {

// True on success; a header that fails a check, or data that ends early, gives
// false and leaves out as it was.
bool decodeDds(const uint8_t* bytes, size_t size, Image& out);

} // namespace JX
