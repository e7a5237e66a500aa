// PNG encoding of 8-bit RGBA pixels, for screenshots, charts and the tools.
// Pure functions; any thread.
#pragma once

#include "core/TString.h"

#include <cstdint>

namespace JX {

// Encodes width x height RGBA pixels (rows top to bottom, no padding) as PNG bytes.
bool encodePng(const uint8_t* rgba, int width, int height, TString& out);
// Encodes and writes the file atomically; false leaves any previous file as it was.
bool writePng(const char* path, const uint8_t* rgba, int width, int height);

} // namespace JX
