// Multiplies the colour channels of RGBA pixels by their alpha, so that they
// can be drawn with the blend function (One, OneMinusSrcAlpha). Stateless; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace JX {

// Alpha 255 keeps the pixel, alpha 0 clears it, otherwise c := (c × (alpha + 1)) >> 8.
void premultiplyAlpha(uint8_t* rgba, size_t pixelCount);

} // namespace JX
