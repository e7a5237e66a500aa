// The compressed body of the sealed text container: three filler bytes, the
// text length (32-bit little-endian) and a stream of literals and short
// back-references in groups of eight. Free functions; any thread.
#pragma once

#include "core/TString.h"

#include <cstddef>
#include <cstdint>

namespace JX {

// Bodies that record a larger text are damaged: no save comes near this size.
constexpr size_t maxUncompressedSize = 64u << 20;
constexpr size_t compressedHeaderSize = 7;

// Replaces body with the compressed form of the text (the text itself after
// the header when compressing does not pay); false when memory ran out or the text is too large.
bool compressBody(const uint8_t* text, size_t size, TString& body);

// Replaces text with the decompressed body. A stream that ends early or
// refers before its start gives what was produced up to there. False (text
// unchanged) when the recorded length is over maxUncompressedSize or memory ran out.
bool decompressBody(const uint8_t* body, size_t size, TString& text);

} // namespace JX
