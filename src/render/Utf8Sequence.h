// Reads one multi-byte UTF-8 sequence the lenient way text drawing needs:
// the lead byte gives the length, continuation bytes give their low six bits,
// nothing else is validated. Pure function; any thread.
#pragma once

#include <cstdint>

namespace JX {

struct Utf8Sequence {
    uint32_t codePoint = 0;
    uint8_t lastByte = 0; // the sequence's last byte, which picks a glyph bucket
    int length = 0;
};

// text points at a byte ≥ 0x80. Lead bytes 110xxxxx, 1110xxxx and 11110xxx
// start sequences of 2, 3 and 4 bytes; any other byte starts one of 2. A
// terminating NUL ends the sequence early, so the read never passes the text's end.
Utf8Sequence readUtf8Sequence(const unsigned char* text);

} // namespace JX
