/*
 * Decodes one sequence by masking the lead byte's payload bits, then shifting in six bits from
 * each continuation byte.
 */
#include "render/Utf8Sequence.h"

namespace JX {

Utf8Sequence readUtf8Sequence(const unsigned char* text)
{
    const unsigned char lead = text[0];
    int length = 2;
    uint32_t codePoint = lead & 0x1Fu;
    if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4;
        codePoint = lead & 0x07u;
    }
    Utf8Sequence sequence;
    sequence.lastByte = lead;
    sequence.length = 1;
    // Example: E2 82 AC gives length 3 and 0x2 from the lead, then 0x82, then 0x20AC, with
    // lastByte 0xAC.
    for (; sequence.length < length && text[sequence.length] != 0; ++sequence.length) {
        codePoint = codePoint << 6 | (text[sequence.length] & 0x3Fu);
        sequence.lastByte = text[sequence.length];
    }
    sequence.codePoint = codePoint;
    return sequence;
}

} // namespace JX
