/*
 * Turns layout-file text into comma-separated float lists and into colours, given either as hex
 * bytes or as bound components.
 */
#include "layout/LayoutFormats.h"

#include "data/HexColour.h"
#include "layout/LayoutNumbers.h"

namespace JX {

int LayoutParseNumbers(const char* text, float* out, int count)
{
    // Zeroing comes first, so every slot up to count is defined even when the text is null or
    // holds fewer numbers.
    for (int i = 0; i < count; ++i)
        out[i] = 0.0f;
    if (!text)
        return 0;
    int read = 0;
    const char* at = text;
    while (read < count) {
        const char* end = nullptr;
        const float value = LayoutReadFloat(at, &end);
        // end == at means nothing could be read. For "1,2" with count 3, the second number has no
        // comma after it, so reading stops and 2 is returned, with out[2] left at 0.
        if (end == at)
            break;
        out[read++] = value;
        if (*end != ',')
            break;
        at = end + 1;
    }
    return read;
}

void LayoutParseColour(const char* text, BoundValue out[4])
{
    if (!text)
        return;
    if (text[0] != '#') {
        Layout_Values::ParseComponents(text, out, 4);
        return;
    }
    uint8_t bytes[4];
    parseHexColour(text, bytes);
    // Each byte becomes 0..1 with 0 as the second member, e.g. a byte of 128 gives 128/255, about
    // 0.502.
    for (int i = 0; i < 4; ++i)
        out[i] = {static_cast<float>(bytes[i]) / 255.0f, 0};
}

} // namespace JX
