// Decoders of one 4 × 4 block of the S3TC compressed formats (DXT1, DXT3,
// DXT5) into 16 RGBA pixels in row order. Stateless; any thread.
#pragma once

#include <cstdint>

namespace JX {

constexpr int s3tcBlockSide = 4;

// 8 bytes. Without alpha, the fourth colour of three-colour blocks is opaque black.
void decodeDxt1Block(const uint8_t* block, bool withAlpha, uint8_t pixels[64]);
// 16 bytes: explicit 4-bit alpha, then a colour block.
void decodeDxt3Block(const uint8_t* block, uint8_t pixels[64]);
// 16 bytes: interpolated alpha, then a colour block.
void decodeDxt5Block(const uint8_t* block, uint8_t pixels[64]);

} // namespace JX
